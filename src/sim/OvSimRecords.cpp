/*
 * Field tables for the transceiver fix and acoustic message records, and the writers that put them
 * into a reply. Every row is an OV_SIM_VALUE, so these tables only encode and never set a record.
 * OvSimPutFix always writes the common group. The range, USBL and position groups follow only when
 * their fix flags are set, so a fix's wire length depends on its flags.
 */
#include "sim/OvSimRecords.h"

using W = EOvSimWire;
using TFix = TOvCmdXcvrFix;

const TOvSimFieldTable<TFix>& OvSimFixCommonFields() {
  // A scale of 10 sends tenths: a yaw of 12.3 goes out as 123 in an I16.
  static const TOvSimFieldTable<TFix> table = {
      OV_SIM_VALUE(TFix, "DestId", W::Id, 1, r.DestId),
      OV_SIM_VALUE(TFix, "SrcId", W::Id, 1, r.SrcId),
      OV_SIM_VALUE(TFix, "Flags", W::U8, 1, r.Flags.Bits()),
      OV_SIM_VALUE(TFix, "MsgType", W::U8, 1, static_cast<uint8_t>(r.MsgType)),
      OV_SIM_VALUE(TFix, "AttitudeYaw", W::I16, 10, r.Attitude.Yaw),
      OV_SIM_VALUE(TFix, "AttitudePitch", W::I16, 10, r.Attitude.Pitch),
      OV_SIM_VALUE(TFix, "AttitudeRoll", W::I16, 10, r.Attitude.Roll),
      OV_SIM_VALUE(TFix, "DepthLocal", W::U16, 10, r.DepthLocal),
      OV_SIM_VALUE(TFix, "Vos", W::U16, 10, r.Vos),
      OV_SIM_VALUE(TFix, "Rssi", W::I16, 10, r.Rssi),
  };
  return table;
}

const TOvSimFieldTable<TFix>& OvSimFixRangeFields() {
  static const TOvSimFieldTable<TFix> table = {
      OV_SIM_VALUE(TFix, "RangeCount", W::U32, 1, r.RangeCount),
      OV_SIM_VALUE(TFix, "RangeTime", W::I32, 1e7, r.RangeTime),
      OV_SIM_VALUE(TFix, "RangeDist", W::U16, 10, r.RangeDist),
  };
  return table;
}

const TOvSimFieldTable<TFix>& OvSimFixUsblAngleFields() {
  static const TOvSimFieldTable<TFix> table = {
      OV_SIM_VALUE(TFix, "UsblAzimuth", W::I16, 10, r.UsblAngle.Azimuth),
      OV_SIM_VALUE(TFix, "UsblElevation", W::I16, 10, r.UsblAngle.Elevation),
      OV_SIM_VALUE(TFix, "UsblFitError", W::I16, 100, r.UsblFitError),
  };
  return table;
}

const TOvSimFieldTable<TFix>& OvSimFixPositionFields() {
  static const TOvSimFieldTable<TFix> table = {
      OV_SIM_VALUE(TFix, "PositionEasting", W::I16, 10, r.Position.X),
      OV_SIM_VALUE(TFix, "PositionNorthing", W::I16, 10, r.Position.Y),
      OV_SIM_VALUE(TFix, "PositionDepth", W::I16, 10, r.Position.Z),
  };
  return table;
}

const TOvSimFieldTable<TOvCmdAcoMsg>& OvSimAcoMsgFields() {
  // The depth travels as whole metres.
  static const TOvSimFieldTable<TOvCmdAcoMsg> table = {
      OV_SIM_VALUE(TOvCmdAcoMsg, "DestId", W::Id, 1, r.fDestId),
      OV_SIM_VALUE(TOvCmdAcoMsg, "SrcId", W::Id, 1, r.fSrcId),
      OV_SIM_VALUE(TOvCmdAcoMsg, "MsgType", W::U8, 1, static_cast<uint8_t>(r.fMsgType)),
      OV_SIM_VALUE(TOvCmdAcoMsg, "Depth", W::U16, 1, r.fDepth),
      OV_SIM_VALUE(TOvCmdAcoMsg, "PayloadId", W::U8, 1, r.fPayloadId),
      OV_SIM_VALUE(TOvCmdAcoMsg, "PayloadLen", W::U8, 1, r.fPayloadLen),
  };
  return table;
}

void OvSimPutFix(TOvSimMsg& msg, const TOvCmdXcvrFix& fix) {
  OvSimPutFields(msg, OvSimFixCommonFields(), fix);
  if (fix.Flags.Contains(FIX_RANGE_VALID)) OvSimPutFields(msg, OvSimFixRangeFields(), fix);
  if (fix.Flags.Contains(FIX_USBL_VALID)) {
    // A count byte precedes the channels, then each channel RSSI goes out as an I16 in tenths. The
    // count keeps only its low eight bits.
    msg.U8(static_cast<uint8_t>(fix.UsblRssi.size()));
    for (double rssi : fix.UsblRssi) msg.Put(W::I16, rssi, 10);
    OvSimPutFields(msg, OvSimFixUsblAngleFields(), fix);
  }
  // The position group comes after the USBL group, matching the order of the flag checks.
  if (fix.Flags.Contains(FIX_POSITION_VALID)) OvSimPutFields(msg, OvSimFixPositionFields(), fix);
}

void OvSimPutAcoMsg(TOvSimMsg& msg, const TOvCmdAcoMsg& aco) {
  OvSimPutFields(msg, OvSimAcoMsgFields(), aco);
  // The byte count comes from fPayloadLen, the same value written in the PayloadLen field, so
  // fPayload must hold at least that many bytes.
  msg.PutBytes(aco.fPayload.data(), aco.fPayloadLen);
}

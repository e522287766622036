/*
 * Decodes one acoustic fix from a received command message, field by field in wire order, into
 * TOvCmdXcvrFix. The fixed part (addresses, flags, message type, attitude, local depth, sound
 * speed, signal strength) is always read; the flags byte then decides which optional groups
 * follow.
 */
#include "messages/OvCmdXcvrFix.h"

#include "messages/OvCmdMsgAcoFields.h"

void ReadXcvrFix(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdXcvrFix& fix, bool& error) {
  // Starting from a default record means every group the flags leave out reads as zero and the
  // RSSI array as empty, even when the caller reuses a record.
  fix = TOvCmdXcvrFix();
  // The destination comes first on the wire.
  fix.DestId = msg.ReadBeaconId(prefix + "DestId", error);
  fix.SrcId = msg.ReadBeaconId(prefix + "SrcId", error);
  fix.Flags = TOvCmdDefs::GetFixFlags(msg.ReadUInt8(prefix + "Flags", 0, error));
  fix.MsgType = static_cast<EOvCmdAcoMsgType>(msg.ReadMsgType(prefix + "MsgType", error));
  // The list order is the wire order, and each raw integer is divided by its factor, so a raw yaw
  // of 1234 gives 123.4 degrees.
  OvReadScaledFields<double>(msg, prefix,
                             {{"AttitudeYaw", OvScaled::Int16, 10, &fix.Attitude.Yaw},
                              {"AttitudePitch", OvScaled::Int16, 10, &fix.Attitude.Pitch},
                              {"AttitudeRoll", OvScaled::Int16, 10, &fix.Attitude.Roll},
                              {"DepthLocal", OvScaled::UInt16, 10, &fix.DepthLocal},
                              {"Vos", OvScaled::UInt16, 10, &fix.Vos},
                              {"Rssi", OvScaled::Int16, 10, &fix.Rssi}},
                             error);

  if (fix.Flags.Contains(FIX_RANGE_VALID)) {
    // With a factor of 10000000, a raw travel time of 150000 becomes 0.015 s.
    fix.RangeCount = msg.ReadUInt32(prefix + "RangeCount", 0, error);
    // The travel time counts units of 100 ns.
    OvReadScaledFields<double>(msg, prefix,
                               {{"RangeTime", OvScaled::Int32, 10000000, &fix.RangeTime},
                                {"RangeDist", OvScaled::UInt16, 10, &fix.RangeDist}},
                               error);
  }

  if (fix.Flags.Contains(FIX_USBL_VALID)) {
    // The channel count is read first because it is the number of RSSI values read next.
    fix.UsblChannels = msg.ReadUInt8(prefix + "UsblChannels", 0, error);
    const std::string rssiName = prefix + "UsblRssi";
    OvReadCountedArray(fix.UsblRssi, fix.UsblChannels, [&](size_t i, double& rssi) {
      rssi = msg.ReadInt16Scaled(OvIndexedName(msg, rssiName, i), 0, 10, error);
    });
    OvReadScaledFields<double>(msg, prefix,
                               {{"UsblAzimuth", OvScaled::Int16, 10, &fix.UsblAngle.Azimuth},
                                {"UsblElevation", OvScaled::Int16, 10, &fix.UsblAngle.Elevation},
                                {"UsblFitError", OvScaled::Int16, 100, &fix.UsblFitError}},
                               error);
  }

  if (fix.Flags.Contains(FIX_POSITION_VALID)) {
    OvReadScaledFields<double>(msg, prefix,
                               {{"PositionEasting", OvScaled::Int16, 10, &fix.Position.X},
                                {"PositionNorthing", OvScaled::Int16, 10, &fix.Position.Y},
                                {"PositionDepth", OvScaled::Int16, 10, &fix.Position.Z}},
                               error);
  }
}

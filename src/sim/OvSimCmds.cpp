/*
 * Decoders for the host's command fields, plus the table that registers each command identifier
 * with its decoder class. Each DecodeFields runs the base decode, then reads its fields by name
 * through the message's typed readers, which share one error flag. The acoustic commands share
 * DecodeHead and DecodeData, which read the destination, message type and length-prefixed data in
 * wire order. Any failed read turns the decode result into a length error, so the command
 * processor rejects the line.
 */
#include "sim/OvSimCmds.h"

#include "sim/OvSimSettings.h"

namespace {
// A failed field read overrides whatever the base decode returned. Otherwise the base result
// passes through unchanged.
TOvCmdMsgRxDecode Result(TOvCmdMsgRxDecode inherited, bool error) {
  return error ? cdec_BAD_LEN_UNDER : inherited;
}
}  // namespace

TOvCmdMsgRxDecode TOvSimCmdStatus::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  // One byte, default 0, turned into the status group flags.
  fOutputFlags = TOvCmdDefs::GetStatusFieldFlags(ReadUInt8("OutputFlags", 0, error));
  return Result(result, error);
}

TOvCmdMsgRxDecode TOvSimCmdSettingsSet::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  // All settings fields are read in table order into fSettings, sharing the one error flag.
  OvSimReadSettings(*this, fSettings, error);
  return Result(result, error);
}

TOvCmdMsgRxDecode TOvSimCmdCalAction::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  fAction = ReadUInt8("Action", 0, error);
  return Result(result, error);
}

// The base DecodeFields is called here, so the acoustic decoders call DecodeHead in its place and
// never call the base a second time.
TOvCmdMsgRxDecode TOvSimCmdAco::DecodeHead(bool withType, bool& error) {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  fDestId = ReadBeaconId("DestId", error);
  // DAT_QUEUE_SET passes false, so its fMsgType keeps the ONE_WAY default.
  if (withType) fMsgType = static_cast<EOvCmdAcoMsgType>(ReadMsgType("MsgType", error));
  return result;
}

void TOvSimCmdAco::DecodeData(const char* lenName, const char* dataName, bool& error) {
  const uint8_t len = ReadUInt8(lenName, 0, error);
  // A length of 0 reads no data field and leaves fData empty. A length of 3 reads exactly three
  // bytes under `dataName`. The length byte caps the data at 255 bytes.
  fData = len > 0 ? ReadBytes(dataName, len, error) : std::vector<uint8_t>();
}

TOvCmdMsgRxDecode TOvSimCmdPingSend::DecodeFields() {
  bool error = false;
  const TOvCmdMsgRxDecode result = DecodeHead(true, error);
  return Result(result, error);
}

TOvCmdMsgRxDecode TOvSimCmdEchoSend::DecodeFields() {
  bool error = false;
  const TOvCmdMsgRxDecode result = DecodeHead(true, error);
  DecodeData("PayloadLen", "Payload", error);
  return Result(result, error);
}

TOvCmdMsgRxDecode TOvSimCmdDatSend::DecodeFields() {
  bool error = false;
  const TOvCmdMsgRxDecode result = DecodeHead(true, error);
  DecodeData("PacketLen", "PacketData", error);
  return Result(result, error);
}

TOvCmdMsgRxDecode TOvSimCmdDatQueueSet::DecodeFields() {
  bool error = false;
  const TOvCmdMsgRxDecode result = DecodeHead(false, error);
  DecodeData("PacketLen", "PacketData", error);
  return Result(result, error);
}

TOvCmdMsgRxDecode TOvSimCmdNavQuerySend::DecodeFields() {
  bool error = false;
  const TOvCmdMsgRxDecode result = DecodeHead(true, error);
  // Only the low four bits are kept: a byte of 0x3F gives 0x0F.
  fQueryFlags = ReadUInt8("QueryFlags", 0, error) & 0x0F;
  return Result(result, error);
}

void OvSimRegisterCommands(TOvCmdProc& proc) {
  using C = EOvCmdId;
  const struct {
    EOvCmdId Cid;
    TOvCmdMsgRxClass Class;
  } table[] = {
      {C::SYS_INFO, &OvRxClass<TOvSimCmd>},
      {C::STATUS_STATE, &OvRxClass<TOvSimCmdStatus>},
      {C::SETTINGS_GET, &OvRxClass<TOvSimCmd>},
      {C::SETTINGS_SET, &OvRxClass<TOvSimCmdSettingsSet>},
      {C::SETTINGS_LOAD, &OvRxClass<TOvSimCmd>},
      {C::SETTINGS_SAVE, &OvRxClass<TOvSimCmd>},
      {C::SETTINGS_RESET, &OvRxClass<TOvSimCmd>},
      {C::CAL_ACTION, &OvRxClass<TOvSimCmdCalAction>},
      {C::XCVR_ANALYSE, &OvRxClass<TOvSimCmd>},
      {C::PING_SEND, &OvRxClass<TOvSimCmdPingSend>},
      {C::ECHO_SEND, &OvRxClass<TOvSimCmdEchoSend>},
      {C::NAV_QUERY_SEND, &OvRxClass<TOvSimCmdNavQuerySend>},
      {C::DAT_SEND, &OvRxClass<TOvSimCmdDatSend>},
      {C::DAT_QUEUE_SET, &OvRxClass<TOvSimCmdDatQueueSet>},
      {C::DAT_QUEUE_CLR, &OvRxClass<TOvSimCmd>},
      {C::DAT_QUEUE_STATUS, &OvRxClass<TOvSimCmd>},
  };
  // The field-less commands (SYS_INFO, the SETTINGS_* without SET, XCVR_ANALYSE, DAT_QUEUE_CLR,
  // DAT_QUEUE_STATUS) register TOvSimCmd, so they decode only what the base class checks.
  for (const auto& row : table) proc.RegisterCmd(row.Cid, row.Class);
}

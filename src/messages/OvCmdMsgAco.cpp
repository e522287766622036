/*
 * Decodes the acoustic message shapes. Each DecodeFields first runs its base class's decode, so
 * the base fields are consumed and the read position sits after them. It then reads its own fields
 * into the members with one local error flag and hands both results to OvCmdDecodeResult. The fix
 * and message records are read by the shared readers under the "Fix" and "Msg" prefixes, so every
 * shape names them alike.
 */
#include "messages/OvCmdMsgAco.h"

#include "messages/OvCmdMsgAcoFields.h"
#include "messages/OvCmdMsgAcoReader.h"

namespace {
const char* const kFixPrefix = "Fix";
const char* const kMsgPrefix = "Msg";
}  // namespace

TOvCmdMsgRxDecode TOvCmdMsgRx_AcoFix::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  ReadXcvrFix(*this, kFixPrefix, fFix, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRx_AcoFixMsg::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  ReadXcvrFix(*this, kFixPrefix, fFix, error);
  ReadAcoMsg(*this, kMsgPrefix, fAcoMsg, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRx_AcoMsg::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  ReadAcoMsg(*this, kMsgPrefix, fAcoMsg, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRx_AcoError::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_Status::DecodeFields();
  bool error = false;
  ReadXcvrFix(*this, kFixPrefix, fFix, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRx_AcoBeacon::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_Status::DecodeFields();
  bool error = false;
  fBeaconId = ReadBeaconId("BeaconId", error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxEchoReq::DecodeFields() {
  // Runs the fix-only decode first, so the fix precedes "PayloadLen" on the wire.
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_AcoFix::DecodeFields();
  bool error = false;
  fPayloadLen = ReadUInt8("PayloadLen", 0, error);
  // Never fails: a short payload is padded with zero bytes; a length of 0 takes every byte left.
  ReadBytesInto("Payload", fPayloadLen, fPayload.data(), fPayload.size());
  return OvCmdDecodeResult(inherited, error);
}

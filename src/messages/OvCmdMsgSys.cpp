/*
 * Decodes the system replies; each one runs its base decoder first and then reads its own fields.
 */
#include "messages/OvCmdMsgSys.h"

TOvCmdMsgRxDecode TOvCmdMsgRxSysAlive::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  fUptime = ReadUInt32("Uptime", 0, error);
  return OvCmdDecodeResult(result, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxSysInfo::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  OvReadCmdInfo(*this, fInfo, error);
  return OvCmdDecodeResult(result, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxSysEngineering::DecodeFields() {
  // Runs the Rx_Status decoder first so that Status is read before Action, matching their wire
  // order.
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx_Status::DecodeFields();
  bool error = false;
  fAction = ReadUInt8("Action", 0, error);
  return OvCmdDecodeResult(result, error);
}

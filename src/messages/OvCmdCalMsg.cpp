/*
 * Writes the calibration action byte after the base fields, and reads the AHRS calibration record
 * after the base ones.
 */
#include "messages/OvCmdCalMsg.h"

void TOvCmdMsgTxCalAction::EncodeFields() {
  TOvCmdMsgTx::EncodeFields();
  WriteUInt8("Action", fAction);
}

TOvCmdMsgRxDecode TOvCmdMsgRxAhrsCalGet::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  OvReadAhrsCal(*this, "Cal", fCal, error);
  return OvCmdDecodeResult(result, error);
}

/*
 * Decodes the SETTINGS_GET record and encodes the SETTINGS_SET record, each after the base
 * message's own fields.
 */
#include "messages/OvCmdSettingsMsg.h"

TOvCmdMsgRxDecode TOvCmdMsgRxSettingsGet::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  OvReadSettings(*this, fSettings, error);
  return OvCmdDecodeResult(result, error);
}

void TOvCmdMsgTxSettingsSet::EncodeFields() {
  TOvCmdMsgTx::EncodeFields();
  OvWriteSettings(*this, fSettings);
}

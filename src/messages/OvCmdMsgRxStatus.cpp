/*
 * Reads the status code that follows the command identifier of a reply.
 */
#include "messages/OvCmdMsgRxStatus.h"

TOvCmdMsgRxDecode TOvCmdMsgRx_Status::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  fStatus = ReadCmdStatus("Status", error);
  return OvCmdDecodeResult(result, error);
}

/*
 * Encodes the acoustic send commands. The shared base writes "DestId" and "MsgType" after the base
 * fields, and the echo command adds its length and payload bytes.
 */
#include "messages/OvCmdMsgAcoTx.h"

#include <algorithm>

TOvCmdMsgTx_AcoSend::TOvCmdMsgTx_AcoSend(EOvCmdId cmdId, EOvCmdAcoMsgType msgType)
    : fMsgType(msgType) {
  fCmdId = cmdId;
}

void TOvCmdMsgTx_AcoSend::EncodeFields() {
  TOvCmdMsgTx::EncodeFields();
  WriteBeaconId("DestId", fDestId);
  WriteMsgType("MsgType", static_cast<uint8_t>(fMsgType));
}

TOvCmdMsgTxPingSend::TOvCmdMsgTxPingSend()
    : TOvCmdMsgTx_AcoSend(EOvCmdId::PING_SEND, EOvCmdAcoMsgType::REQUEST_USBL) {}

TOvCmdMsgTxEchoSend::TOvCmdMsgTxEchoSend()
    : TOvCmdMsgTx_AcoSend(EOvCmdId::ECHO_SEND, EOvCmdAcoMsgType::REQUEST_EXTENDED) {}

void TOvCmdMsgTxEchoSend::SetPayloadLen(uint8_t value) {
  // A request of 40 is stored as 31.
  fPayloadLen = static_cast<uint8_t>(std::min<size_t>(value, OV_ACO_PAYLOAD_MAX));
}

uint8_t TOvCmdMsgTxEchoSend::GetPayloadByte(int index) const {
  // Index -1 or 31 falls outside the array and gives 0.
  return (index >= 0 && static_cast<size_t>(index) < fPayload.size()) ? fPayload[index] : 0;
}

void TOvCmdMsgTxEchoSend::SetPayloadByte(int index, uint8_t value) {
  if (index >= 0 && static_cast<size_t>(index) < fPayload.size()) fPayload[index] = value;
}

void TOvCmdMsgTxEchoSend::EncodeFields() {
  TOvCmdMsgTx_AcoSend::EncodeFields();
  // The length never exceeds the payload array, so nothing beyond it is ever read.
  const size_t len = std::min<size_t>(fPayloadLen, fPayload.size());
  // The length written and the number of bytes written always match, so a length of 5 sends
  // exactly payload bytes 0 to 4.
  WriteUInt8("PayloadLen", static_cast<uint8_t>(len));
  WriteBytes("Payload", fPayload.data(), len);
}

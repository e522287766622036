#pragma once

// Acoustic commands sent to the local beacon: PING, ECHO and the receiver analysis request.

#include <cstddef>
#include <cstdint>

#include "messages/OvCmdMsgRxStatus.h"
#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"

// A command addressed to a remote beacon with an acoustic message type: "DestId", "MsgType".
class TOvCmdMsgTx_AcoSend : public TOvCmdMsgTx {
 public:
  uint8_t DestId() const { return fDestId; }
  void SetDestId(uint8_t value) { fDestId = value; }
  EOvCmdAcoMsgType MsgType() const { return fMsgType; }
  void SetMsgType(EOvCmdAcoMsgType value) { fMsgType = value; }

 protected:
  TOvCmdMsgTx_AcoSend(EOvCmdId cmdId, EOvCmdAcoMsgType msgType);
  void EncodeFields() override;

  uint8_t fDestId = 0;
  EOvCmdAcoMsgType fMsgType;
};

// PING_SEND; the message type starts as REQUEST_USBL.
class TOvCmdMsgTxPingSend : public TOvCmdMsgTx_AcoSend {
 public:
  TOvCmdMsgTxPingSend();
};

// ECHO_SEND with up to 31 payload bytes; the message type starts as REQUEST_EXTENDED.
class TOvCmdMsgTxEchoSend : public TOvCmdMsgTx_AcoSend {
 public:
  TOvCmdMsgTxEchoSend();

  uint8_t PayloadLen() const { return fPayloadLen; }
  void SetPayloadLen(uint8_t value);  // above 31 becomes 31
  TOvCmdAcoPayloadData& PayloadArray() { return fPayload; }
  const TOvCmdAcoPayloadData& PayloadArray() const { return fPayload; }
  // Indices 0 to 30 address the payload; reading another index gives 0, writing one does
  // nothing.
  uint8_t GetPayloadByte(int index) const;
  void SetPayloadByte(int index, uint8_t value);

 protected:
  void EncodeFields() override;

  uint8_t fPayloadLen = 0;
  TOvCmdAcoPayloadData fPayload{};
};

// XCVR_ANALYSE: asks for a receiver noise analysis; the identifier alone.
class TOvCmdMsgTxXcvrAnalyse : public TOvCmdMsgTxCmdOnly<EOvCmdId::XCVR_ANALYSE> {};

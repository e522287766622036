#pragma once

// DAT messages: small data packets carried acoustically between beacons, sent directly or kept
// queued for a master to collect.

#include <cstdint>
#include <string>
#include <vector>

#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgRxStatus.h"
#include "protocol/OvCmdMsg.h"

// The packet of a DAT command: at most 31 bytes, set from an 8-bit text.
class TOvCmdDatPacket {
 public:
  const std::vector<uint8_t>& PacketData() const { return fPacketData; }
  // Clears the packet and takes the first 31 bytes of the text (all of it when shorter).
  void SetPacketData(const std::string& text);

 protected:
  // "PacketLen" and "PacketData" (nothing for an empty packet).
  void EncodePacket(TOvCmdMsgTx& msg) const;

  std::vector<uint8_t> fPacketData;
};

// DAT_SEND: "DestId", "MsgType" (initially ONE-WAY), then the packet.
class TOvCmdMsgTxDatSend : public TOvCmdMsgTx_AcoSend, public TOvCmdDatPacket {
 public:
  TOvCmdMsgTxDatSend();

 protected:
  void EncodeFields() override;
};

// DAT_QUEUE_SET: "DestId", then the packet to keep queued.
class TOvCmdMsgTxDatQueueSet : public TOvCmdMsgTx, public TOvCmdDatPacket {
 public:
  TOvCmdMsgTxDatQueueSet();

  uint8_t DestId() const { return fDestId; }
  void SetDestId(uint8_t value) { fDestId = value; }

 protected:
  void EncodeFields() override;

  uint8_t fDestId = 0;
};

// DAT_QUEUE_CLR and DAT_QUEUE_STATUS requests: the identifier alone.
class TOvCmdMsgTxDatQueueClr : public TOvCmdMsgTxCmdOnly<EOvCmdId::DAT_QUEUE_CLR> {};
class TOvCmdMsgTxDatQueueStatus : public TOvCmdMsgTxCmdOnly<EOvCmdId::DAT_QUEUE_STATUS> {};

// DAT_SEND reply and DAT_ERROR: status and the beacon concerned.
class TOvCmdMsgRxDatSend : public TOvCmdMsgRx_AcoBeacon {};
class TOvCmdMsgRxDatError : public TOvCmdMsgRx_AcoBeacon {};

// DAT_RECEIVE: the fix of the reception, the acknowledgement flag and the packet.
class TOvCmdMsgRxDatReceive : public TOvCmdMsgRx_AcoFix {
 public:
  bool AckFlag() const { return fAckFlag; }
  uint8_t PacketLen() const { return fPacketLen; }
  const std::vector<uint8_t>& PacketData() const { return fPacketData; }
  // The packet bytes as an 8-bit text, zero bytes included.
  std::string GetPacketData() const;

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  bool fAckFlag = false;
  uint8_t fPacketLen = 0;
  std::vector<uint8_t> fPacketData;
};

// Queue replies: status only.
class TOvCmdMsgRxDatQueueSet : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxDatQueueClr : public TOvCmdMsgRx_Status {};

// DAT_QUEUE_STATUS reply: the number of bytes in the queue.
class TOvCmdMsgRxDatQueueStatus : public TOvCmdMsgRx {
 public:
  uint8_t PacketLen() const { return fPacketLen; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fPacketLen = 0;
};

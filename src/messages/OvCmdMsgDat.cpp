/*
 * Encodes the DAT send and queue commands and decodes received packets. Both send commands share
 * the packet writer, which follows their address fields, so the packet always comes last on the
 * wire.
 */
#include "messages/OvCmdMsgDat.h"

#include <algorithm>

void TOvCmdDatPacket::SetPacketData(const std::string& text) {
  // A 40-character text keeps its first 31 characters.
  const size_t count = std::min(text.size(), OV_ACO_PAYLOAD_MAX);
  fPacketData.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count));
}

void TOvCmdDatPacket::EncodePacket(TOvCmdMsgTx& msg) const {
  // The packet holds at most 31 bytes; the length byte and the data always agree.
  const size_t count = std::min<size_t>(fPacketData.size(), 255);
  msg.WriteUInt8("PacketLen", static_cast<uint8_t>(count));
  if (count > 0) msg.WriteByteList("PacketData", fPacketData, count);
}

TOvCmdMsgTxDatSend::TOvCmdMsgTxDatSend()
    : TOvCmdMsgTx_AcoSend(EOvCmdId::DAT_SEND, EOvCmdAcoMsgType::ONE_WAY) {}

void TOvCmdMsgTxDatSend::EncodeFields() {
  TOvCmdMsgTx_AcoSend::EncodeFields();
  EncodePacket(*this);
}

TOvCmdMsgTxDatQueueSet::TOvCmdMsgTxDatQueueSet() {
  fCmdId = EOvCmdId::DAT_QUEUE_SET;
}

void TOvCmdMsgTxDatQueueSet::EncodeFields() {
  TOvCmdMsgTx::EncodeFields();
  WriteBeaconId("DestId", fDestId);
  EncodePacket(*this);
}

std::string TOvCmdMsgRxDatReceive::GetPacketData() const {
  return std::string(fPacketData.begin(), fPacketData.end());
}

TOvCmdMsgRxDecode TOvCmdMsgRxDatReceive::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_AcoFix::DecodeFields();
  bool error = false;
  fAckFlag = ReadBool("AckFlag", false, error);
  fPacketLen = ReadUInt8("PacketLen", 0, error);
  // Cleared so that a zero length leaves an empty packet instead of the previous one.
  fPacketData.clear();
  // Reads as many bytes as the length announced, up to 255.
  if (fPacketLen != 0) fPacketData = ReadBytes("PacketData", fPacketLen, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDatQueueStatus::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  fPacketLen = ReadUInt8("PacketLen", 0, error);
  return OvCmdDecodeResult(inherited, error);
}

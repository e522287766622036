// DAT messages: packet commands and their replies, and DAT_RECEIVE with its fix.

#include <gtest/gtest.h>

#include "messages/OvCmdMsgAcoTestWire.h"
#include "messages/OvCmdMsgDat.h"

namespace {

TEST(DatTx, SendToBeacon3) {
  TOvCmdMsgTxDatSend send;
  EXPECT_EQ(send.CmdId(), EOvCmdId::DAT_SEND);
  EXPECT_EQ(send.MsgType(), EOvCmdAcoMsgType::ONE_WAY);
  send.SetDestId(3);
  send.SetPacketData("AB");
  // Identifier 0x60, destination 3, ONE_WAY type 0x00, length 2, then 'A' and 'B'.
  EXPECT_EQ(send.EncodeStr(true), OvTestCmdLine({0x60, 0x03, 0x00, 0x02, 0x41, 0x42}));
  const std::vector<std::string> expected = {"CmdId = DAT_SEND (0x60)", "DestId = BEACON_3 (0x3)",
                                             "MsgType = ONE-WAY (0x0)", "PacketLen = 0x02 (2)",
                                             "PacketData[2] = 'AB' (0x41, 0x42)"};
  EXPECT_EQ(send.GetFields(), expected);
}

TEST(DatTx, PacketKeeps31Bytes) {
  TOvCmdMsgTxDatSend send;
  send.SetPacketData(std::string(40, 'x'));
  // Only the first 31 of the 40 characters are kept. Count is four header bytes plus 31, Item(3)
  // is the length and Item(34) is the last packet byte.
  EXPECT_EQ(send.PacketData().size(), 31u);
  send.EncodeStr(false);
  ASSERT_EQ(send.Count(), 4 + 31);
  EXPECT_EQ(send.Item(3), 31);
  EXPECT_EQ(send.Item(4 + 30), 'x');
  // A new text replaces the packet.
  send.SetPacketData("z");
  // A new text replaces the stored packet rather than adding to it.
  EXPECT_EQ(send.PacketData(), std::vector<uint8_t>{'z'});
}

TEST(DatTx, EmptyPacketSendsLengthZeroOnly) {
  TOvCmdMsgTxDatQueueSet set;
  EXPECT_EQ(set.CmdId(), EOvCmdId::DAT_QUEUE_SET);
  set.SetDestId(2);
  // This command has no message type byte: identifier 0x64, destination 2, length 0, so three
  // field lines.
  EXPECT_EQ(set.EncodeStr(true), OvTestCmdLine({0x64, 0x02, 0x00}));
  EXPECT_EQ(set.GetFields().size(), 3u);
}

TEST(DatTx, QueueSetWithZeroBytesInside) {
  TOvCmdMsgTxDatQueueSet set;
  set.SetDestId(15);
  // The explicit length keeps the embedded zero byte, which must be sent as data.
  set.SetPacketData(std::string("a\0b", 3));
  EXPECT_EQ(set.EncodeStr(true), OvTestCmdLine({0x64, 0x0F, 0x03, 'a', 0x00, 'b'}));
}

TEST(DatTx, QueueClearAndStatusAreTheIdentifierAlone) {
  TOvCmdMsgTxDatQueueClr clr;
  TOvCmdMsgTxDatQueueStatus status;
  EXPECT_EQ(clr.EncodeStr(true), OvTestCmdLine({0x65}));
  EXPECT_EQ(status.EncodeStr(true), OvTestCmdLine({0x66}));
}

TAcoWire ReceiveWire(const std::vector<uint8_t>& data, uint8_t ack = 0xFF) {
  TAcoWire wire(EOvCmdId::DAT_RECEIVE);
  TAcoFixSpec fix;
  // Flags 0x03 writes the range and USBL groups under the default "Fix" prefix, with no position
  // group.
  fix.Flags = 0x03;
  AcoAddFix(wire, fix);
  // Ack defaults to 0xFF. The packet field is added only for non-empty data, so an empty packet
  // ends at PacketLen.
  wire.U8("AckFlag", ack).U8("PacketLen", static_cast<uint8_t>(data.size()));
  if (!data.empty()) wire.Bytes("PacketData", data);
  return wire;
}

TAcoWire StatusWire(EOvCmdId cid, uint8_t status) {
  TAcoWire wire(cid);
  return wire.U8("Status", status);
}

TEST(DatRx, EveryClassAgainstItsFieldTable) {
  // DAT_SEND and DAT_ERROR replies put BeaconId after Status, while DAT_QUEUE_STATUS carries only
  // PacketLen.
  TAcoWire send = StatusWire(EOvCmdId::DAT_SEND, 0x30);
  send.U8("BeaconId", 4);
  TAcoWire error = StatusWire(EOvCmdId::DAT_ERROR, 0x34);
  error.U8("BeaconId", 9);
  TAcoWire queueStatus(EOvCmdId::DAT_QUEUE_STATUS);
  queueStatus.U8("PacketLen", 12);
  const struct {
    const char* Label;
    TOvCmdMsgRxClass Class;
    TAcoWire Wire;
  } cases[] = {
      {"DAT_SEND", &OvRxClass<TOvCmdMsgRxDatSend>, send},
      {"DAT_ERROR", &OvRxClass<TOvCmdMsgRxDatError>, error},
      {"DAT_RECEIVE", &OvRxClass<TOvCmdMsgRxDatReceive>, ReceiveWire({'h', 0, 'i', 1, 2})},
      {"DAT_RECEIVE empty", &OvRxClass<TOvCmdMsgRxDatReceive>, ReceiveWire({})},
      {"DAT_QUEUE_SET", &OvRxClass<TOvCmdMsgRxDatQueueSet>, StatusWire(EOvCmdId::DAT_QUEUE_SET, 0)},
      {"DAT_QUEUE_CLR", &OvRxClass<TOvCmdMsgRxDatQueueClr>, StatusWire(EOvCmdId::DAT_QUEUE_CLR, 1)},
      {"DAT_QUEUE_STATUS", &OvRxClass<TOvCmdMsgRxDatQueueStatus>, queueStatus},
  };
  // Each table gets the full, extra-byte and one-byte-short checks. The empty DAT_RECEIVE case
  // ends at PacketLen, so its short line cuts that byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    AcoCheckLengths(c.Class, c.Wire);
  }
}

TEST(DatRx, ReceiveReturnsEveryPacketByte) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDatReceive>(ReceiveWire({'h', 0, 'i', 1, 2}).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  // Ack byte 0xFF reads as true.
  EXPECT_TRUE(msg->AckFlag());
  EXPECT_EQ(msg->PacketLen(), 5);
  EXPECT_EQ(msg->GetPacketData(), std::string("h\0i\1\2", 5));
  // RangeDist raw 200 reads 20.0, a tenth of the wire value. All four default UsblRssi entries are
  // decoded.
  EXPECT_DOUBLE_EQ(msg->Fix().RangeDist, 20.0);
  EXPECT_EQ(msg->Fix().UsblRssi.size(), 4u);
}

TEST(DatRx, ReceiveWithoutDataRecordsNoDataField) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDatReceive>(ReceiveWire({}, 0).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_FALSE(msg->AckFlag());
  EXPECT_TRUE(msg->PacketData().empty());
  // With no data, the last field line is PacketLen.
  EXPECT_EQ(AcoLineName(msg->GetFields().back()), "PacketLen");
}

TEST(DatRx, ShortDataGiveZeroBytesOfTheAnnouncedLength) {
  TAcoWire wire = ReceiveWire({'a', 'b', 'c'});
  TOvCmdMsgRxDecode result;
  // Line(2) removes 'b' and 'c'. The packet becomes three zero bytes, so even the 'a' that arrived
  // is not kept.
  auto msg = AcoDecode<TOvCmdMsgRxDatReceive>(wire.Line(2), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  EXPECT_EQ(msg->PacketData(), std::vector<uint8_t>(3, 0));
  EXPECT_EQ(msg->GetPacketData(), std::string(3, '\0'));
}

TEST(DatRx, RepliesCarryStatusAndBeacon) {
  TAcoWire wire = StatusWire(EOvCmdId::DAT_ERROR, 0x35);
  wire.U8("BeaconId", 11);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDatError>(wire.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  // Status 0x35 maps to XCVR_RESPONSE_ERROR. `result` is reused for the second decode below.
  EXPECT_EQ(msg->fStatus, EOvCmdStatus::XCVR_RESPONSE_ERROR);
  EXPECT_EQ(msg->BeaconId(), 11);

  TAcoWire status(EOvCmdId::DAT_QUEUE_STATUS);
  status.U8("PacketLen", 17);
  auto queue = AcoDecode<TOvCmdMsgRxDatQueueStatus>(status.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(queue->PacketLen(), 17);
}

}  // namespace

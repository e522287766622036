// DEX socket reports: prefixes, status-dependent blocks, the socket list and the socket-mode
// reader.

#include <gtest/gtest.h>

#include "messages/OvCmdMsgAcoTestWire.h"
#include "messages/OvCmdMsgDex.h"

namespace {

TAcoWire SktStatusWire(EOvCmdId cid, uint8_t status) {
  TAcoWire wire(cid);
  // Every DEX reply built here starts with destination 3, port 17 and the status byte.
  return wire.U8("DestId", 3).U8("PortNum", 17).U8("Status", status);
}

TAcoWire DebugWire(uint8_t status) {
  TAcoWire wire = SktStatusWire(EOvCmdId::DEX_DEBUG, status);
  // A non-zero status ends the message after this three-byte prefix. Status 0 adds an 18-byte
  // block: SocketMode, five U16 values and seven single bytes.
  if (status != 0) return wire;
  wire.U8("SocketMode", 1).U16("TxBufferSize", 512).U16("TxBufferCnt", 40);
  wire.U16("TxBufferAddIdx", 41).U16("TxBufferSendIdx", 42).U16("TxBufferAckIdx", 43);
  wire.U8("TxSynchronised", 1).U8("TxSequence", 0).U8("TxDataSize", 28);
  // TxNextAckSync 0x80 and RxSequence 2 are non-zero and decode as true; the zero bytes decode as
  // false.
  wire.U8("TxNextAckSync", 0x80).U8("TxNextAckSeq", 0).U8("RxSynchronised", 1);
  return wire.U8("RxSequence", 2);
}

TAcoWire EnqueueWire(uint8_t status) {
  TAcoWire wire = SktStatusWire(EOvCmdId::DEX_ENQUEUE, status);
  wire.U8("DataLen", 10).U8("DataAdded", 8);
  // DataLen and DataAdded are always present, and the three buffer values follow only for status
  // 0.
  if (status == 0) wire.U16("TxBufferSize", 512).U16("TxBufferCnt", 48).U16("TxBufferFree", 464);
  return wire;
}

TAcoWire ReceiveWire(const std::vector<uint8_t>& data) {
  // Status 0x72 decodes as DEX_RX_DATA. The data field is added only when there is data.
  TAcoWire wire = SktStatusWire(EOvCmdId::DEX_RECEIVE, 0x72);
  wire.U8("DataLen", static_cast<uint8_t>(data.size()));
  if (!data.empty()) wire.Bytes("Data", data);
  return wire;
}

TAcoWire SocketsWire(size_t count) {
  TAcoWire wire(EOvCmdId::DEX_SOCKETS);
  // Each entry is seven bytes with names suffixed by its index: BeaconId i+1, PortNum 10+i,
  // SocketMode i%4, TxBufferSize 256, TxBufferCnt i. The mode cycles 0..3, so a fourth entry gets
  // mode 3.
  wire.U8("Sockets", static_cast<uint8_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const std::string s = "(" + std::to_string(i) + ")";
    wire.U8("BeaconId" + s, static_cast<uint8_t>(i + 1))
        .U8("PortNum" + s, static_cast<uint8_t>(10 + i));
    wire.U8("SocketMode" + s, static_cast<uint8_t>(i % 4));
    wire.U16("TxBufferSize" + s, 256).U16("TxBufferCnt" + s, static_cast<uint16_t>(i));
  }
  return wire;
}

TEST(DexRx, EveryClassAgainstItsFieldTable) {
  using E = EOvCmdId;
  const struct {
    const char* Label;
    TOvCmdMsgRxClass Class;
    TAcoWire Wire;
  } cases[] = {
      {"DEX_CLOSE", &OvRxClass<TOvCmdMsgRxDexClose>, SktStatusWire(E::DEX_CLOSE, 0)},
      {"DEX_OPEN", &OvRxClass<TOvCmdMsgRxDexOpen>, SktStatusWire(E::DEX_OPEN, 0x70)},
      {"DEX_RESET", &OvRxClass<TOvCmdMsgRxDexReset>, SktStatusWire(E::DEX_RESET, 0)},
      {"DEX_SEND", &OvRxClass<TOvCmdMsgRxDexSend>, SktStatusWire(E::DEX_SEND, 0x75)},
      {"DEX_DEBUG", &OvRxClass<TOvCmdMsgRxDexDebug>, DebugWire(0)},
      {"DEX_DEBUG failed", &OvRxClass<TOvCmdMsgRxDexDebug>, DebugWire(0x70)},
      {"DEX_ENQUEUE", &OvRxClass<TOvCmdMsgRxDexEnqueue>, EnqueueWire(0)},
      {"DEX_ENQUEUE failed", &OvRxClass<TOvCmdMsgRxDexEnqueue>, EnqueueWire(0x01)},
      {"DEX_RECEIVE", &OvRxClass<TOvCmdMsgRxDexReceive>, ReceiveWire({9, 8, 7})},
      {"DEX_RECEIVE empty", &OvRxClass<TOvCmdMsgRxDexReceive>, ReceiveWire({})},
      {"DEX_SOCKETS", &OvRxClass<TOvCmdMsgRxDexSockets>, SocketsWire(3)},
      {"DEX_SOCKETS one", &OvRxClass<TOvCmdMsgRxDexSockets>, SocketsWire(1)},
  };
  // The failed DEBUG and ENQUEUE tables end at Status and DataAdded, and the empty RECEIVE at
  // DataLen, so their short lines cut those bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    AcoCheckLengths(c.Class, c.Wire);
  }
}

TEST(DexRx, DebugBlockWhenStatusIsOk) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDexDebug>(DebugWire(0).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->DestId(), 3);
  EXPECT_EQ(msg->PortNum(), 17);
  EXPECT_EQ(msg->Status(), EOvCmdStatus::OK);
  // Mode byte 1 is dex_SKT_REQUESTER.
  EXPECT_EQ(msg->SocketMode(), dex_SKT_REQUESTER);
  EXPECT_EQ(msg->TxBufferSize(), 512);
  EXPECT_EQ(msg->TxBufferCnt(), 40);
  EXPECT_EQ(msg->TxBufferAddIdx(), 41);
  EXPECT_EQ(msg->TxBufferSendIdx(), 42);
  EXPECT_EQ(msg->TxBufferAckIdx(), 43);
  EXPECT_TRUE(msg->TxSynchronised());
  EXPECT_FALSE(msg->TxSequence());
  EXPECT_EQ(msg->TxDataSize(), 28);
  EXPECT_TRUE(msg->TxNextAckSync());
  EXPECT_FALSE(msg->TxNextAckSeq());
  EXPECT_TRUE(msg->RxSynchronised());
  EXPECT_TRUE(msg->RxSequence());
  // Index 4 follows CmdId, DestId, PortNum and Status. The line shows the mode's name with no
  // number.
  EXPECT_EQ(msg->GetFields()[4], "SocketMode = SKT_REQUESTER");
  // The socket mode adds a line but no CSV cell.
  EXPECT_EQ(msg->GetCsvParams().size(), msg->GetFields().size() - 1);
}

TEST(DexRx, FailedDebugIsThreeBytesAndValid) {
  TOvCmdMsgRxDecode result;
  // Raw bytes: identifier 0x71, destination 3, port 0x11 (17), status 0x70. The block is not read,
  // so its values stay at their defaults and only four field lines result.
  auto msg = AcoDecode<TOvCmdMsgRxDexDebug>(
      OvTestLine(std::vector<uint8_t>{0x71, 0x03, 0x11, 0x70}), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->Status(), EOvCmdStatus::DEX_SOCKET_ERROR);
  EXPECT_EQ(msg->SocketMode(), dex_SKT_RESET);
  EXPECT_EQ(msg->TxBufferSize(), 0);
  EXPECT_EQ(msg->TxDataSize(), 0);
  EXPECT_FALSE(msg->TxSynchronised());
  EXPECT_EQ(msg->GetFields().size(), 4u);
}

TEST(DexRx, EnqueueBufferBlockFollowsTheStatus) {
  TOvCmdMsgRxDecode result;
  auto ok = AcoDecode<TOvCmdMsgRxDexEnqueue>(EnqueueWire(0).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(ok->DataLen(), 10);
  EXPECT_EQ(ok->DataAdded(), 8);
  EXPECT_EQ(ok->BufSize(), 512);
  EXPECT_EQ(ok->BufCnt(), 48);
  EXPECT_EQ(ok->BufFree(), 464);
  // Status 0x75 still carries DataLen and DataAdded but no buffer block, whose values read 0.
  auto failed = AcoDecode<TOvCmdMsgRxDexEnqueue>(EnqueueWire(0x75).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(failed->DataAdded(), 8);
  EXPECT_EQ(failed->BufSize(), 0);
  EXPECT_EQ(failed->BufFree(), 0);
}

TEST(DexRx, ReceiveData) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDexReceive>(ReceiveWire({9, 8, 7}).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->Status(), EOvCmdStatus::DEX_RX_DATA);
  EXPECT_EQ(msg->DataLength(), 3);
  EXPECT_EQ(msg->Data(), (std::vector<uint8_t>{9, 8, 7}));

  auto empty = AcoDecode<TOvCmdMsgRxDexReceive>(ReceiveWire({}).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_TRUE(empty->Data().empty());
  // With DataLen 0 there is no data line.
  EXPECT_EQ(AcoLineName(empty->GetFields().back()), "DataLen");

  // Data shorter than announced: that many zero bytes.
  auto cut = AcoDecode<TOvCmdMsgRxDexReceive>(ReceiveWire({9, 8, 7}).Line(1), result);
  // Line(1) removes the 7. The data becomes three zero bytes rather than the two that arrived.
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  EXPECT_EQ(cut->Data(), std::vector<uint8_t>(3, 0));
}

TEST(DexRx, SocketList) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDexSockets>(SocketsWire(3).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  ASSERT_EQ(msg->Sockets().size(), 3u);
  // Entry 2 holds BeaconId 3, PortNum 12, mode 2 (responder) and TxBufferCnt 2.
  const TOvDexSocketState& s = msg->Sockets()[2];
  EXPECT_EQ(s.BeaconId, 3);
  EXPECT_EQ(s.PortNum, 12);
  EXPECT_EQ(s.SocketMode, dex_SKT_RESPONDER);
  EXPECT_EQ(s.TxBufferSize, 256);
  EXPECT_EQ(s.TxBufferCnt, 2);
}

TEST(DexRx, SocketListEndingInsideAnEntryKeepsTheCompleteOnes) {
  // Count 2, one and a half entries: the second ends after its socket mode.
  TOvCmdMsgRxDecode result;
  // Dropping four bytes removes the second entry's TxBufferSize and TxBufferCnt. Only the complete
  // first entry reaches Sockets(), while field lines still run through the second.
  auto msg = AcoDecode<TOvCmdMsgRxDexSockets>(SocketsWire(2).Line(4), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  ASSERT_EQ(msg->Sockets().size(), 1u);
  EXPECT_EQ(msg->Sockets()[0].BeaconId, 1);
  const std::vector<std::string> names = AcoFieldNames(*msg);
  // Each entry adds five lines after CmdId and Sockets, so entry 0 starts at index 2 and entry 1
  // at 7.
  EXPECT_EQ(names[2], "BeaconId(0)");
  EXPECT_EQ(names[7], "BeaconId(1)");
  EXPECT_EQ(msg->GetFields().back(), std::string("TxBufferCnt(1) = ") + OV_FIELD_ERROR_TEXT);
}

TEST(DexRx, SocketModeTexts) {
  EXPECT_EQ(TOvCmdMsgRxDex::GetDexSocketModeStr(0), "SKT_RESET");
  EXPECT_EQ(TOvCmdMsgRxDex::GetDexSocketModeStr(1), "SKT_REQUESTER");
  EXPECT_EQ(TOvCmdMsgRxDex::GetDexSocketModeStr(2), "SKT_RESPONDER");
  // Values above 2 have no name of their own.
  EXPECT_EQ(TOvCmdMsgRxDex::GetDexSocketModeStr(3), "UNKNOWN");
  EXPECT_EQ(TOvCmdMsgRxDex::GetDexSocketModeStr(255), "UNKNOWN");
}

TEST(DexRx, UnknownSocketModeIsKeptAsReceived) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDexSockets>(SocketsWire(4).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  // The raw mode 3 is stored as received.
  EXPECT_EQ(static_cast<int>(msg->Sockets()[3].SocketMode), 3);
  // Index 19 is CmdId, Sockets and three five-line entries, then BeaconId(3), PortNum(3) and
  // SocketMode(3).
  EXPECT_EQ(msg->GetFields()[1 + 1 + 3 * 5 + 2], "SocketMode(3) = UNKNOWN");
}

TEST(DexRx, MissingSocketModeIsAReadError) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxDexDebug>(
      OvTestLine(std::vector<uint8_t>{0x71, 0x03, 0x11, 0x00}), result);
  // Status 0 calls for the block, but the line ends after the status. The SocketMode read fails
  // with an underflow, and the mode keeps dex_SKT_RESET.
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  EXPECT_EQ(msg->GetFields()[4], std::string("SocketMode = ") + OV_FIELD_ERROR_TEXT);
  EXPECT_EQ(msg->SocketMode(), dex_SKT_RESET);
}

}  // namespace

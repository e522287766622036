// Acoustic commands: PING_SEND, ECHO_SEND and XCVR_ANALYSE encodings.

#include <gtest/gtest.h>

#include "messages/OvCmdMsgAcoTestWire.h"
#include "messages/OvCmdMsgAcoTx.h"

namespace {

TEST(AcoTx, PingSendDefaultsToRequestUsbl) {
  TOvCmdMsgTxPingSend ping;
  EXPECT_EQ(ping.CmdId(), EOvCmdId::PING_SEND);
  EXPECT_EQ(ping.MsgType(), EOvCmdAcoMsgType::REQUEST_USBL);
  ping.SetDestId(5);
  // Identifier 0x40, destination 5, and message type 0x04 for the REQUEST_USBL default.
  EXPECT_EQ(ping.EncodeStr(true), OvTestCmdLine({0x40, 0x05, 0x04}));
  const std::vector<std::string> expected = {"CmdId = PING_SEND (0x40)", "DestId = BEACON_5 (0x5)",
                                             "MsgType = REQUEST_USBL (0x4)"};
  EXPECT_EQ(ping.GetFields(), expected);
  ping.SetMsgType(EOvCmdAcoMsgType::REQUEST);
  // After the type becomes REQUEST (0x02), EncodeStr(false) is compared only with the first 11
  // characters of the formatted line for those bytes.
  EXPECT_EQ(ping.EncodeStr(false), OvTestCmdLine({0x40, 0x05, 0x02}).substr(0, 11));
}

TEST(AcoTx, EchoSendWritesTheFirstPayloadLenBytes) {
  TOvCmdMsgTxEchoSend echo;
  EXPECT_EQ(echo.CmdId(), EOvCmdId::ECHO_SEND);
  EXPECT_EQ(echo.MsgType(), EOvCmdAcoMsgType::REQUEST_EXTENDED);
  echo.SetDestId(12);
  // All 31 slots are filled from 'A' on. PayloadLen 3 then limits the encoding to 'A', 'B', 'C'
  // after identifier 0x48, destination 12, type 0x06 and length 3.
  for (int i = 0; i < 31; ++i) echo.SetPayloadByte(i, static_cast<uint8_t>('A' + i));
  echo.SetPayloadLen(3);
  EXPECT_EQ(echo.EncodeStr(true), OvTestCmdLine({0x48, 0x0C, 0x06, 0x03, 'A', 'B', 'C'}));
  EXPECT_EQ(echo.GetFields().back(), "Payload[3] = 'ABC' (0x41, 0x42, 0x43)");
  // Encoding twice yields the same line.
  EXPECT_EQ(echo.EncodeStr(true), OvTestCmdLine({0x48, 0x0C, 0x06, 0x03, 'A', 'B', 'C'}));
}

TEST(AcoTx, EchoSendEmptyPayload) {
  TOvCmdMsgTxEchoSend echo;
  echo.SetDestId(1);
  // With no length set, the length byte is 0 and no payload follows. The four lines are CmdId,
  // DestId, MsgType and PayloadLen.
  EXPECT_EQ(echo.EncodeStr(true), OvTestCmdLine({0x48, 0x01, 0x06, 0x00}));
  EXPECT_EQ(echo.GetFields().size(), 4u);
}

TEST(AcoTx, EchoSendLengthNeverExceedsThePayload) {
  TOvCmdMsgTxEchoSend echo;
  echo.SetPayloadLen(40);
  // A length above 31 is clamped to 31. Count is four header bytes (identifier, destination, type,
  // length) plus 31, and Item(3) is the length byte.
  EXPECT_EQ(echo.PayloadLen(), 31);
  echo.EncodeStr(false);
  EXPECT_EQ(echo.Count(), 4 + 31);
  EXPECT_EQ(echo.Item(3), 31);
}

TEST(AcoTx, EchoPayloadByteIndices) {
  TOvCmdMsgTxEchoSend echo;
  echo.SetPayloadByte(0, 1);
  echo.SetPayloadByte(30, 2);
  echo.SetPayloadByte(31, 3);  // ignored
  echo.SetPayloadByte(-1, 4);  // ignored
  EXPECT_EQ(echo.GetPayloadByte(0), 1);
  EXPECT_EQ(echo.GetPayloadByte(30), 2);
  // Indices outside 0..30 are ignored when set and read as 0.
  EXPECT_EQ(echo.GetPayloadByte(31), 0);
  EXPECT_EQ(echo.GetPayloadByte(-1), 0);
  EXPECT_EQ(echo.PayloadArray()[30], 2);
  // PayloadArray exposes the same storage GetPayloadByte reads, so a write through it is seen by
  // the getter.
  echo.PayloadArray()[1] = 9;
  EXPECT_EQ(echo.GetPayloadByte(1), 9);
}

TEST(AcoTx, XcvrAnalyseIsTheIdentifierAlone) {
  TOvCmdMsgTxXcvrAnalyse analyse;
  // No fields follow, so the line holds the 0x30 identifier alone.
  EXPECT_EQ(analyse.EncodeStr(true), OvTestCmdLine({0x30}));
  EXPECT_EQ(analyse.GetFields(), std::vector<std::string>{"CmdId = XCVR_ANALYSE (0x30)"});
}

}  // namespace

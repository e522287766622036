// Received acoustic messages: every class against its field table (full length, one byte
// short, extra bytes), the shapes' values, the acoustic message record reader and the echo
// payload.

#include <gtest/gtest.h>

#include <functional>

#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoNav.h"
#include "messages/OvCmdMsgAcoReader.h"
#include "messages/OvCmdMsgAcoTestWire.h"

namespace {

// 0x07 switches on all three optional fix groups. With them, the fix carries four USBL RSSI
// values.
TAcoFixSpec FixWithAllGroups() {
  TAcoFixSpec spec;
  spec.Flags = 0x07;
  return spec;
}

TAcoWire FixWire(EOvCmdId cid) {
  TAcoWire wire(cid);
  return AcoAddFix(wire, FixWithAllGroups());
}

TAcoWire FixMsgWire(EOvCmdId cid) {
  TAcoWire wire = FixWire(cid);
  return AcoAddMsg(wire, TAcoMsgSpec());
}

TAcoWire MsgWire(EOvCmdId cid) {
  TAcoWire wire(cid);
  return AcoAddMsg(wire, TAcoMsgSpec());
}

// The status byte is written raw. 0x32 decodes as XCVR_CHECKSUM_ERROR and 0x34 as
// XCVR_RESPONSE_TIMEOUT.
TAcoWire StatusWire(EOvCmdId cid, uint8_t status) {
  TAcoWire wire(cid);
  return wire.U8("Status", status);
}

TAcoWire StatusFixWire(EOvCmdId cid) {
  TAcoWire wire = StatusWire(cid, 0x32);
  return AcoAddFix(wire, FixWithAllGroups());
}

TAcoWire StatusBeaconWire(EOvCmdId cid) {
  TAcoWire wire = StatusWire(cid, 0x34);
  return wire.U8("BeaconId", 7);
}

// The optional groups follow only in a response, in flag bit order. A request carries the flag
// byte alone.
TAcoWire NavQueryWire(EOvCmdId cid, uint8_t flags) {
  TAcoWire wire = FixWire(cid);
  wire.U8("QueryFlags", flags);
  if (cid == EOvCmdId::NAV_QUERY_RESP) {
    if (flags & 1) wire.I32("QueryDepth", 1234);
    if (flags & 2) wire.U16("QuerySupply", 124);
    if (flags & 4) wire.I16("QueryTemperature", -15);
    if (flags & 8) {
      wire.I16("QueryAttitudeYaw", 900).I16("QueryAttitudePitch", -12);
      wire.I16("QueryAttitudeRoll", 34);
    }
  }
  return wire;
}

// Coordinates are in milliseconds of arc, written after a full fix.
TAcoWire RefPosWire(int32_t latitude, int32_t longitude) {
  TAcoWire wire = FixWire(EOvCmdId::NAV_REF_POS_UPDATE);
  return wire.I32("PositionRefLatitude", latitude).I32("PositionRefLongitude", longitude);
}

TAcoWire BeaconPosWire() {
  TAcoWire wire = FixWire(EOvCmdId::NAV_BEACON_POS_UPDATE);
  wire.U8("BeaconId", 6).I16("PositionRelativeEasting", 105);
  return wire.I16("PositionRelativeNorthing", -205).I16("PositionRelativeDepth", 305);
}

// `Label` goes into SCOPED_TRACE, so a failed length check names its row.
struct TShapeCase {
  const char* Label;
  TOvCmdMsgRxClass Class;
  TAcoWire Wire;
};

// Built fresh on each call. The extra NAV_QUERY_RESP rows cover each flag alone and no flags, so
// every group length is checked separately.
std::vector<TShapeCase> ShapeCases() {
  using E = EOvCmdId;
  return {
      {"PING_REQ", &OvRxClass<TOvCmdMsgRxPingReq>, FixWire(E::PING_REQ)},
      {"PING_RESP", &OvRxClass<TOvCmdMsgRxPingResp>, FixWire(E::PING_RESP)},
      {"XCVR_FIX", &OvRxClass<TOvCmdMsgRxXcvrFix>, FixWire(E::XCVR_FIX)},
      {"XCVR_RX_MSG", &OvRxClass<TOvCmdMsgRxXcvrRxMsg>, FixMsgWire(E::XCVR_RX_MSG)},
      {"XCVR_RX_REQ", &OvRxClass<TOvCmdMsgRxXcvrRxReq>, FixMsgWire(E::XCVR_RX_REQ)},
      {"XCVR_RX_RESP", &OvRxClass<TOvCmdMsgRxXcvrRxResp>, FixMsgWire(E::XCVR_RX_RESP)},
      {"XCVR_TX_MSG", &OvRxClass<TOvCmdMsgRxXcvrTxMsg>, MsgWire(E::XCVR_TX_MSG)},
      {"XCVR_RX_UNHANDLED", &OvRxClass<TOvCmdMsgRxXcvrRxUnhandled>, MsgWire(E::XCVR_RX_UNHANDLED)},
      {"XCVR_RX_ERROR", &OvRxClass<TOvCmdMsgRxXcvrRxError>, StatusFixWire(E::XCVR_RX_ERROR)},
      {"XCVR_STATUS", &OvRxClass<TOvCmdMsgRxXcvrStatus>, StatusWire(E::XCVR_STATUS, 0x3B)},
      {"PING_SEND", &OvRxClass<TOvCmdMsgRxPingSend>, StatusBeaconWire(E::PING_SEND)},
      {"PING_ERROR", &OvRxClass<TOvCmdMsgRxPingError>, StatusBeaconWire(E::PING_ERROR)},
      {"ECHO_SEND", &OvRxClass<TOvCmdMsgRxEchoSend>, StatusBeaconWire(E::ECHO_SEND)},
      {"ECHO_ERROR", &OvRxClass<TOvCmdMsgRxEchoError>, StatusBeaconWire(E::ECHO_ERROR)},
      {"NAV_QUERY_SEND", &OvRxClass<TOvCmdMsgRxNavQuerySend>, StatusBeaconWire(E::NAV_QUERY_SEND)},
      {"NAV_ERROR", &OvRxClass<TOvCmdMsgRxNavError>, StatusBeaconWire(E::NAV_ERROR)},
      {"NAV_QUERY_REQ", &OvRxClass<TOvCmdMsgRxNavQueryReq>, NavQueryWire(E::NAV_QUERY_REQ, 0x0F)},
      {"NAV_QUERY_RESP", &OvRxClass<TOvCmdMsgRxNavQueryResp>,
       NavQueryWire(E::NAV_QUERY_RESP, 0x0F)},
      {"NAV_QUERY_RESP depth", &OvRxClass<TOvCmdMsgRxNavQueryResp>,
       NavQueryWire(E::NAV_QUERY_RESP, 0x01)},
      {"NAV_QUERY_RESP supply", &OvRxClass<TOvCmdMsgRxNavQueryResp>,
       NavQueryWire(E::NAV_QUERY_RESP, 0x02)},
      {"NAV_QUERY_RESP temperature", &OvRxClass<TOvCmdMsgRxNavQueryResp>,
       NavQueryWire(E::NAV_QUERY_RESP, 0x04)},
      {"NAV_QUERY_RESP none", &OvRxClass<TOvCmdMsgRxNavQueryResp>,
       NavQueryWire(E::NAV_QUERY_RESP, 0x00)},
      {"NAV_REF_POS_SEND", &OvRxClass<TOvCmdMsgRxNavRefPosSend>,
       StatusWire(E::NAV_REF_POS_SEND, 0x00)},
      {"NAV_REF_POS_UPDATE", &OvRxClass<TOvCmdMsgRxNavRefPosUpdate>,
       RefPosWire(180000000, 720000000)},
      {"NAV_BEACON_POS_SEND", &OvRxClass<TOvCmdMsgRxNavBeaconPosSend>,
       StatusWire(E::NAV_BEACON_POS_SEND, 0x05)},
      {"NAV_BEACON_POS_UPDATE", &OvRxClass<TOvCmdMsgRxNavBeaconPosUpdate>, BeaconPosWire()},
  };
}

TEST(AcoMessages, EveryClassAgainstItsFieldTable) {
  for (const TShapeCase& c : ShapeCases()) {
    SCOPED_TRACE(c.Label);
    AcoCheckLengths(c.Class, c.Wire);
  }
}

TEST(AcoMessages, FixThenMessage) {
  TOvCmdMsgRxDecode result;
  // The default fix and message specs give source 2, range 20, destination 3, source 4, depth 100
  // and a three-byte echo payload.
  auto msg = AcoDecode<TOvCmdMsgRxXcvrRxResp>(FixMsgWire(EOvCmdId::XCVR_RX_RESP).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->Fix().SrcId, 2);
  EXPECT_DOUBLE_EQ(msg->Fix().RangeDist, 20.0);
  const TOvCmdAcoMsg& aco = msg->AcoMsg();
  EXPECT_EQ(aco.DestId(), 3);
  EXPECT_EQ(aco.SrcId(), 4);
  EXPECT_EQ(aco.MsgType(), EOvCmdAcoMsgType::REQUEST);
  EXPECT_DOUBLE_EQ(aco.Depth(), 100.0);
  EXPECT_EQ(aco.PayloadId(), ACO_PLOAD_ECHO);
  EXPECT_EQ(aco.PayloadLen(), 3);
  // GetPayloadStr writes the unprintable 0x0A as <10>. The field line shows it as '.' and lists
  // every byte in hex.
  EXPECT_EQ(TOvCmdAcoMsg::GetPayloadStr(aco.Payload(), aco.PayloadLen()), "Hi<10>");
  EXPECT_EQ(msg->GetFields().back(), "MsgPayload[3] = 'Hi.' (0x48, 0x69, 0x0A)");
  // A transceiver report is-a fix-and-message shape.
  EXPECT_NE(dynamic_cast<TOvCmdMsgRx_AcoFixMsg*>(msg.get()), nullptr);
}

TEST(AcoMessages, StatusThenFix) {
  TOvCmdMsgRxDecode result;
  auto msg =
      AcoDecode<TOvCmdMsgRxXcvrRxError>(StatusFixWire(EOvCmdId::XCVR_RX_ERROR).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->fStatus, EOvCmdStatus::XCVR_CHECKSUM_ERROR);
  // All three fix groups are on, so there are four RSSI values.
  EXPECT_EQ(msg->Fix().UsblRssi.size(), 4u);
  EXPECT_EQ(msg->GetFields()[1], "Status = XCVR_CHECKSUM_ERROR (0x32)");
}

TEST(AcoMessages, StatusThenBeacon) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxEchoError>(StatusBeaconWire(EOvCmdId::ECHO_ERROR).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->fStatus, EOvCmdStatus::XCVR_RESPONSE_TIMEOUT);
  EXPECT_EQ(msg->BeaconId(), 7);
  const std::vector<std::string> expected = {"CmdId = ECHO_ERROR (0x4B)",
                                             "Status = XCVR_RESPONSE_TIMEOUT (0x34)",
                                             "BeaconId = BEACON_7 (0x7)"};
  EXPECT_EQ(msg->GetFields(), expected);
  // CSV parameters use the bare names and give the beacon as a plain number.
  EXPECT_EQ(msg->GetCsvParams(),
            (std::vector<std::string>{"ECHO_ERROR", "XCVR_RESPONSE_TIMEOUT", "7"}));
}

TEST(AcoMessages, StatusOnlyReplyWithoutStatusFails) {
  TOvCmdMsgRxDecode result;
  // A line holding only the command byte has no status. The decode underflows, and the status
  // falls back to FAIL.
  auto msg = AcoDecode<TOvCmdMsgRxXcvrStatus>(OvTestLine(std::vector<uint8_t>{0x3A}), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  EXPECT_EQ(msg->fStatus, EOvCmdStatus::FAIL);
}

// Each response derives from its request, so it shares the request's decoding.
TEST(AcoMessages, ResponsesDeriveFromRequests) {
  TOvCmdMsgRxPingResp ping;
  TOvCmdMsgRxEchoResp echo;
  TOvCmdMsgRxNavQueryResp nav;
  EXPECT_NE(dynamic_cast<TOvCmdMsgRxPingReq*>(&ping), nullptr);
  EXPECT_NE(dynamic_cast<TOvCmdMsgRxEchoReq*>(&echo), nullptr);
  EXPECT_NE(dynamic_cast<TOvCmdMsgRxNavQueryReq*>(&nav), nullptr);
}

// The acoustic message record reader.

TEST(AcoMsgReader, SettersClampTheStoredValuesLinesShowTheWire) {
  TAcoWire wire(EOvCmdId::XCVR_TX_MSG);
  // Every value is out of range. Destination 200 is stored as 15, source 0 as 1, type 7 as
  // RESPONSE_EXTENDED, depth 5000 as 4095.5 and length 40 as 31.
  wire.U8("MsgDestId", 200).U8("MsgSrcId", 0).U8("MsgMsgType", 7).U16("MsgDepth", 5000);
  wire.U8("MsgPayloadId", 0x83).U8("MsgPayloadLen", 40);
  std::vector<uint8_t> payload(31);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>('a' + i % 26);
  wire.Bytes("MsgPayload", payload);
  TOvCmdMsgRxDecode result;
  // Two bytes beyond the 31 read stay unread.
  auto msg = AcoDecode<TOvCmdMsgRxXcvrTxMsg>(wire.Line(0, {0xEE, 0xEE}), result);
  ASSERT_EQ(result, cdec_OK);
  const TOvCmdAcoMsg& aco = msg->AcoMsg();
  EXPECT_EQ(aco.DestId(), 15);
  EXPECT_EQ(aco.SrcId(), 1);
  EXPECT_EQ(aco.MsgType(), EOvCmdAcoMsgType::RESPONSE_EXTENDED);
  EXPECT_DOUBLE_EQ(aco.Depth(), 4095.5);
  EXPECT_EQ(aco.PayloadId(), 0x83);  // the byte as it came
  EXPECT_EQ(aco.PayloadLen(), 31);
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), aco.Payload().begin()));
  // 39 bytes read: the command byte, the seven header bytes (depth takes two) and 31 payload
  // bytes.
  EXPECT_EQ(msg->DecodeIdx(), 1 + 7 + 31);
  const auto& f = msg->GetFields();
  // The lines show the wire value: 0xC8 is 200, named INVALID_ID.
  EXPECT_EQ(f[1], "MsgDestId = INVALID_ID (0xC8)");
  EXPECT_EQ(f[2], "MsgSrcId = ALL_BEACONS (0x0)");
  EXPECT_EQ(f[4], "MsgDepth = 0x1388 (5000)");
  EXPECT_EQ(f[5], "MsgPayloadId = DAT (0x83)");
  EXPECT_EQ(f[6], "MsgPayloadLen = 0x28 (40)");
  EXPECT_EQ(AcoLineName(f[7]), "MsgPayload[31]");
}

TEST(AcoMsgReader, PayloadNotFullyHeldFailsAsAWhole) {
  TAcoWire wire(EOvCmdId::XCVR_RX_UNHANDLED);
  wire.U8("MsgDestId", 1).U8("MsgSrcId", 2).U8("MsgMsgType", 0).U16("MsgDepth", 0);
  // The length says 5, but only 3 bytes follow.
  wire.U8("MsgPayloadId", 3).U8("MsgPayloadLen", 5).Bytes("MsgPayload", {1, 2, 3});
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxXcvrRxUnhandled>(wire.Line(), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  // The declared length is kept, but none of the partial payload is stored; the payload stays all
  // zeros.
  EXPECT_EQ(msg->AcoMsg().PayloadLen(), 5);
  EXPECT_EQ(msg->AcoMsg().Payload(), TOvCmdAcoPayloadData{});
  EXPECT_EQ(msg->GetFields().back(), std::string("MsgPayload = ") + OV_FIELD_ERROR_TEXT);
}

TEST(AcoMsgReader, EmptyPayloadRecordsNoPayloadLine) {
  TAcoMsgSpec spec;
  spec.Payload.clear();
  TAcoWire wire(EOvCmdId::XCVR_TX_MSG);
  AcoAddMsg(wire, spec);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxXcvrTxMsg>(wire.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  // Seven lines: CmdId and the six header fields, with no payload line.
  EXPECT_EQ(msg->GetFields().size(), 7u);
  EXPECT_EQ(AcoLineName(msg->GetFields().back()), "MsgPayloadLen");
}

// The echo payload.

struct TEchoCase {
  const char* Label;
  uint8_t PayloadLen;
  std::vector<uint8_t> Bytes;     // on the wire after the length
  std::vector<uint8_t> Expected;  // the first bytes of Payload, the rest 0
  size_t RecordedLen;             // bytes on the "Payload" line, 0 for none
};

// A declared length of 0 takes the rest of the line. A short payload is padded with zeros but
// recorded at its declared length. A payload of 40 bytes keeps only the first 31.
const TEchoCase kEchoCases[] = {
    {"exact", 3, {'a', 'b', 'c'}, {'a', 'b', 'c'}, 3},
    {"short is padded", 5, {'a', 'b'}, {'a', 'b'}, 5},
    {"zero takes the rest", 0, {'x', 'y', 'z', 'w'}, {'x', 'y', 'z', 'w'}, 4},
    {"zero at the end", 0, {}, {}, 0},
    {"longer than the array", 40, std::vector<uint8_t>(40, 0x55), std::vector<uint8_t>(31, 0x55),
     40},
    {"max length short", 255, {1, 2}, {1, 2}, 255},
};

TEST(EchoPayload, NeverFailsAndKeepsTheFirst31Bytes) {
  for (const TEchoCase& c : kEchoCases) {
    SCOPED_TRACE(c.Label);
    TAcoWire wire = FixWire(EOvCmdId::ECHO_RESP);
    wire.U8("PayloadLen", c.PayloadLen);
    TOvCmdMsgRxDecode result;
    // The bytes are appended raw after the length, so the declared length and the actual count can
    // disagree.
    std::vector<uint8_t> message = wire.Message();
    message.insert(message.end(), c.Bytes.begin(), c.Bytes.end());
    auto msg = AcoDecode<TOvCmdMsgRxEchoResp>(OvTestLine(message), result);
    ASSERT_EQ(result, cdec_OK);
    EXPECT_EQ(msg->PayloadLen(), c.PayloadLen);
    TOvCmdAcoPayloadData expected{};
    std::copy(c.Expected.begin(), c.Expected.end(), expected.begin());
    EXPECT_EQ(msg->Payload(), expected);
    const std::string last = AcoLineName(msg->GetFields().back());
    // The last line is named after the recorded length, or is the PayloadLen line when nothing was
    // recorded.
    EXPECT_EQ(last, c.RecordedLen ? "Payload[" + std::to_string(c.RecordedLen) + "]"
                                  : std::string("PayloadLen"));
  }
}

TEST(EchoPayload, MissingLengthIsAnUnderflow) {
  TOvCmdMsgRxDecode result;
  // An echo request with a full fix but no length byte.
  auto msg = AcoDecode<TOvCmdMsgRxEchoReq>(FixWire(EOvCmdId::ECHO_REQ).Line(), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  // The length stays 0 when its byte is missing.
  EXPECT_EQ(msg->PayloadLen(), 0);
  EXPECT_EQ(msg->GetFields().back(), std::string("PayloadLen = ") + OV_FIELD_ERROR_TEXT);
}

}  // namespace

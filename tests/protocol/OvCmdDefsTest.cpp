/*
 * Checks the name lookups and bit-set conversions declared in protocol/OvCmdDefs.h against fixed
 * expectations, and the clamping and payload handling of the acoustic message record TOvCmdAcoMsg.
 * The two maps list the only identifiers and statuses that have names. The exhaustive tests walk
 * all 256 byte values and require "UNKNOWN" for every value missing from a map, so adding an
 * enumerator also means adding its entry here. The other tests cover small code tables, flag sets
 * built from a byte with masking, and the setters that clamp values into their field ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/OvCmdDefs.h"

namespace {

// Every named command identifier with its display name.
const std::map<uint8_t, std::string> kCmdIds = {
    {0x00, "INVALID"},
    {0x01, "SYS_ALIVE"},
    {0x02, "SYS_INFO"},
    {0x03, "SYS_REBOOT"},
    {0x04, "SYS_ENGINEERING"},
    {0x0D, "PROG_INIT"},
    {0x0E, "PROG_BLOCK"},
    {0x0F, "PROG_UPDATE"},
    {0x10, "STATUS_STATE"},
    {0x11, "STATUS_CFG_GET"},
    {0x12, "STATUS_CFG_SET"},
    {0x15, "SETTINGS_GET"},
    {0x16, "SETTINGS_SET"},
    {0x17, "SETTINGS_LOAD"},
    {0x18, "SETTINGS_SAVE"},
    {0x19, "SETTINGS_RESET"},
    {0x20, "CAL_ACTION"},
    {0x21, "AHRS_CAL_GET"},
    {0x22, "AHRS_CAL_SET"},
    {0x30, "XCVR_ANALYSE"},
    {0x31, "XCVR_TX_MSG"},
    {0x32, "XCVR_RX_ERROR"},
    {0x33, "XCVR_RX_MSG"},
    {0x34, "XCVR_RX_REQ"},
    {0x35, "XCVR_RX_RESP"},
    {0x37, "XCVR_RX_UNHANDLED"},
    {0x38, "XCVR_USBL"},
    {0x39, "XCVR_FIX"},
    {0x3A, "XCVR_STATUS"},
    {0x40, "PING_SEND"},
    {0x41, "PING_REQ"},
    {0x42, "PING_RESP"},
    {0x43, "PING_ERROR"},
    {0x48, "ECHO_SEND"},
    {0x49, "ECHO_REQ"},
    {0x4A, "ECHO_RESP"},
    {0x4B, "ECHO_ERROR"},
    {0x50, "NAV_QUERY_SEND"},
    {0x51, "NAV_QUERY_REQ"},
    {0x52, "NAV_QUERY_RESP"},
    {0x53, "NAV_ERROR"},
    {0x54, "NAV_REF_POS_SEND"},
    {0x55, "NAV_REF_POS_UPDATE"},
    {0x56, "NAV_BEACON_POS_SEND"},
    {0x57, "NAV_BEACON_POS_UPDATE"},
    {0x60, "DAT_SEND"},
    {0x61, "DAT_RECEIVE"},
    {0x63, "DAT_ERROR"},
    {0x64, "DAT_QUEUE_SET"},
    {0x65, "DAT_QUEUE_CLR"},
    {0x66, "DAT_QUEUE_STATUS"},
    {0x70, "DEX_CLOSE"},
    {0x71, "DEX_DEBUG"},
    {0x72, "DEX_ENQUEUE"},
    {0x73, "DEX_OPEN"},
    {0x74, "DEX_RESET"},
    {0x75, "DEX_SEND"},
    {0x76, "DEX_SOCKETS"},
    {0x77, "DEX_RECEIVE"},
};

// Every named status code with its display name. Gaps such as 0x02 or 0x06..0x09 must map to
// "UNKNOWN" in the exhaustive status test, so this table is also the list of values that may not
// gain a name by accident.
const std::map<uint8_t, std::string> kStatuses = {
    {0x00, "OK"},
    {0x01, "FAIL"},
    {0x03, "EEPROM_ERROR"},
    {0x04, "CMD_PARAM_MISSING"},
    {0x05, "CMD_PARAM_INVALID"},
    {0x0A, "PROG_FLASH_ERROR"},
    {0x0B, "PROG_FIRMWARE_ERROR"},
    {0x0C, "PROG_SECTION_ERROR"},
    {0x0D, "PROG_LENGTH_ERROR"},
    {0x0E, "PROG_DATA_ERROR"},
    {0x0F, "PROG_CHECKSUM_ERROR"},
    {0x30, "XCVR_BUSY"},
    {0x31, "XCVR_ID_REJECTED"},
    {0x32, "XCVR_CHECKSUM_ERROR"},
    {0x33, "XCVR_LENGTH_ERROR"},
    {0x34, "XCVR_RESPONSE_TIMEOUT"},
    {0x35, "XCVR_RESPONSE_ERROR"},
    {0x36, "XCVR_RESPONSE_WRONG"},
    {0x37, "XCVR_PAYLOAD_ERROR"},
    {0x3A, "XCVR_STATUS_STOPPED"},
    {0x3B, "XCVR_STATUS_IDLE"},
    {0x3C, "XCVR_STATUS_TX"},
    {0x3D, "XCVR_STATUS_REQ"},
    {0x3E, "XCVR_STATUS_RX"},
    {0x3F, "XCVR_STATUS_RESP"},
    {0x70, "DEX_SOCKET_ERROR"},
    {0x71, "DEX_RX_SYNC"},
    {0x72, "DEX_RX_DATA"},
    {0x73, "DEX_RX_SEQ_ERROR"},
    {0x74, "DEX_RX_MSG_ERROR"},
    {0x75, "DEX_REQ_ERROR"},
    {0x76, "DEX_RESP_TMO_ERROR"},
    {0x77, "DEX_RESP_MSG_ERROR"},
    {0x78, "DEX_RESP_REMOTE_ERROR"},
};

// Walks every byte value. A name added to or dropped from the lookup without a matching map change
// fails at that value, and the streamed v identifies it.
TEST(OvCmdDefs, CmdIdNamesOverAllByteValues) {
  for (int v = 0; v < 256; ++v) {
    const auto it = kCmdIds.find(static_cast<uint8_t>(v));
    const std::string expected = it == kCmdIds.end() ? "UNKNOWN" : it->second;
    EXPECT_EQ(TOvCmdDefs::GetCmdIdString(static_cast<EOvCmdId>(v)), expected) << v;
  }
  // 0x36 and 0x62 sit inside the XCVR and DAT ranges but have no enumerator. These checks pin that
  // gaps within a group are also "UNKNOWN" rather than a neighbour's name.
  EXPECT_EQ(TOvCmdDefs::GetCmdIdString(static_cast<EOvCmdId>(0x36)), "UNKNOWN");
  EXPECT_EQ(TOvCmdDefs::GetCmdIdString(static_cast<EOvCmdId>(0x62)), "UNKNOWN");
  // INVALID, value 0, has its own name instead of falling into "UNKNOWN".
  EXPECT_EQ(TOvCmdDefs::GetCmdIdString(EOvCmdId::INVALID), "INVALID");
}

// Spot-checks that enumerators after gaps keep their wire values; for example, XCVR_STATUS is 0x3A
// even though 0x36 is skipped before it.
TEST(OvCmdDefs, CmdIdEnumeratorValues) {
  EXPECT_EQ(static_cast<int>(EOvCmdId::SYS_INFO), 0x02);
  EXPECT_EQ(static_cast<int>(EOvCmdId::XCVR_RX_UNHANDLED), 0x37);
  EXPECT_EQ(static_cast<int>(EOvCmdId::XCVR_STATUS), 0x3A);
  EXPECT_EQ(static_cast<int>(EOvCmdId::DAT_ERROR), 0x63);
  EXPECT_EQ(static_cast<int>(EOvCmdId::DEX_RECEIVE), 0x77);
  EXPECT_EQ(TOvCmdDefs::GetCmdIdString(EOvCmdId::NAV_BEACON_POS_UPDATE), "NAV_BEACON_POS_UPDATE");
}

// The same exhaustive walk for statuses. The two enumerator checks at the end pin the last value
// of the XCVR status run and of the DEX run.
TEST(OvCmdDefs, StatusNamesOverAllByteValues) {
  for (int v = 0; v < 256; ++v) {
    const auto it = kStatuses.find(static_cast<uint8_t>(v));
    const std::string expected = it == kStatuses.end() ? "UNKNOWN" : it->second;
    EXPECT_EQ(TOvCmdDefs::GetCmdStatusString(static_cast<EOvCmdStatus>(v)), expected) << v;
  }
  EXPECT_EQ(static_cast<int>(EOvCmdStatus::XCVR_STATUS_RESP), 0x3F);
  EXPECT_EQ(static_cast<int>(EOvCmdStatus::DEX_RESP_REMOTE_ERROR), 0x78);
}

// Beacon ids 1..15 are named BEACON_n and 0 means all beacons. Anything from 16 up, including 255,
// is reported as invalid.
TEST(OvCmdDefs, BeaconIdNames) {
  const struct {
    uint8_t id;
    const char* name;
  } cases[] = {{0, "ALL_BEACONS"}, {1, "BEACON_1"},    {7, "BEACON_7"},
               {15, "BEACON_15"},  {16, "INVALID_ID"}, {255, "INVALID_ID"}};
  for (const auto& c : cases) EXPECT_EQ(TOvCmdDefs::GetBeaconIdString(c.id), c.name);
}

// Rows of lookup, code and expected name, so the three small decoders share one loop.
TEST(OvCmdDefs, SmallCodeTables) {
  const struct {
    // The lookup field requires each function to take a raw uint8_t rather than an enum and to
    // return std::string.
    std::string (*lookup)(uint8_t);
    uint8_t code;
    const char* name;
  } cases[] = {
      {TOvCmdDefs::GetMsgTypeString, 0, "ONE-WAY"},
      {TOvCmdDefs::GetMsgTypeString, 1, "ONE-WAY_USBL"},
      {TOvCmdDefs::GetMsgTypeString, 2, "REQUEST"},
      {TOvCmdDefs::GetMsgTypeString, 3, "RESPONSE"},
      {TOvCmdDefs::GetMsgTypeString, 4, "REQUEST_USBL"},
      {TOvCmdDefs::GetMsgTypeString, 5, "RESPONSE_USBL"},
      {TOvCmdDefs::GetMsgTypeString, 6, "REQUEST_EXTENDED"},
      {TOvCmdDefs::GetMsgTypeString, 7, "RESPONSE_EXTENDED"},
      {TOvCmdDefs::GetMsgTypeString, 8, "UNKNOWN"},
      {TOvCmdDefs::GetMsgTypeString, 0x80, "UNKNOWN"},
      {TOvCmdDefs::GetPayloadIdString, 0, "PING"},
      {TOvCmdDefs::GetPayloadIdString, 1, "ECHO"},
      {TOvCmdDefs::GetPayloadIdString, 2, "NAV"},
      {TOvCmdDefs::GetPayloadIdString, 3, "DAT"},
      {TOvCmdDefs::GetPayloadIdString, 4, "DEX"},
      {TOvCmdDefs::GetPayloadIdString, 5, "UNKNOWN"},
      {TOvCmdDefs::GetPayloadIdString, 0x81, "ECHO"},  // top bit ignored
      {TOvCmdDefs::GetPayloadIdString, 0x84, "DEX"},
      {TOvCmdDefs::GetPayloadIdString, 0x85, "UNKNOWN"},
      {TOvCmdDefs::GetPressureSensorType, 0, "PR"},
      {TOvCmdDefs::GetPressureSensorType, 1, "PA"},
      {TOvCmdDefs::GetPressureSensorType, 2, "PAA"},
      {TOvCmdDefs::GetPressureSensorType, 3, "AUX"},
      {TOvCmdDefs::GetPressureSensorType, 4, "UNKNOWN"},
  };
  // The code is streamed as int because a uint8_t would print as a character. For message types
  // 0x80 stays UNKNOWN, while payload ids ignore the top bit: 0x81 reads as ECHO and 0x85 as the
  // unknown 5.
  for (const auto& c : cases) EXPECT_EQ(c.lookup(c.code), c.name) << int(c.code);
  // These pin the enum values the tables rely on: the last payload id is 4, the last pressure type
  // is 3 and the last message type is 7.
  EXPECT_EQ(static_cast<int>(ACO_PLOAD_DEX), 4);
  EXPECT_EQ(static_cast<int>(PRESSURE_CAL_TYPE_AUX), 3);
  EXPECT_EQ(static_cast<int>(EOvCmdAcoMsgType::RESPONSE_EXTENDED), 7);
}

// GetFixFlags keeps only the five low bits. 0xFF gives all five flags and Bits() 0x1F; 0xE0 has no
// low bits set and gives an empty set.
TEST(OvCmdDefs, FixFlags) {
  const TOvCmdXcvrFixFlags all{FIX_RANGE_VALID, FIX_USBL_VALID, FIX_POSITION_VALID,
                               FIX_POSITION_ENHANCED, FIX_POSITION_FLTERR};
  EXPECT_EQ(TOvCmdDefs::GetFixFlags(0xFF), all);
  EXPECT_EQ(TOvCmdDefs::GetFixFlags(0xFF).Bits(), 0x1Fu);
  EXPECT_TRUE(TOvCmdDefs::GetFixFlags(0xE0).Empty());
  // 0x05 sets bits 0 and 2, which the checks show map to FIX_RANGE_VALID and FIX_POSITION_VALID.
  // The bit between them and the bits above stay clear.
  const TOvCmdXcvrFixFlags some = TOvCmdDefs::GetFixFlags(0x05);
  EXPECT_TRUE(some.Contains(FIX_RANGE_VALID));
  EXPECT_FALSE(some.Contains(FIX_USBL_VALID));
  EXPECT_TRUE(some.Contains(FIX_POSITION_VALID));
  EXPECT_FALSE(some.Contains(FIX_POSITION_FLTERR));
}

// For every byte the flag sets must keep only their group's bits, four for nav query and six for
// status fields. Converting back to a byte must give the same masked value.
TEST(OvCmdDefs, NavQueryAndStatusFieldConversions) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    EXPECT_EQ(TOvCmdDefs::GetNavQueryFlags(byte).Bits(), byte & 0x0Fu);
    EXPECT_EQ(TOvCmdDefs::GetNavQueryBits(TOvCmdDefs::GetNavQueryFlags(byte)), byte & 0x0F);
    EXPECT_EQ(TOvCmdDefs::GetStatusFieldFlags(byte).Bits(), byte & 0x3Fu);
    EXPECT_EQ(TOvCmdDefs::GetStatusFieldBits(TOvCmdDefs::GetStatusFieldFlags(byte)), byte & 0x3F);
  }
  // Two named flags combine to 0x09 and 0x21, so each flag occupies a single fixed bit in its
  // byte.
  EXPECT_EQ(TOvCmdDefs::GetNavQueryBits({NAV_QUERY_DEPTH, NAV_QUERY_ATTITUDE}), 0x09);
  EXPECT_EQ(TOvCmdDefs::GetStatusFieldBits({STATUS_FIELD_ENVIRONMENT, STATUS_FIELD_SENSOR_COMP}),
            0x21);
  // Bits beyond the groups never reach the byte.
  EXPECT_EQ(TOvCmdDefs::GetNavQueryBits(TOvCmdNavQueryFlags::FromBits(0xF0)), 0);
  // A set built with FromBits may carry bits above the group. The conversion back to a byte drops
  // them, so 0xC0 gives 0 for status fields.
  EXPECT_EQ(TOvCmdDefs::GetStatusFieldBits(TOvCmdStatusFields::FromBits(0xC0)), 0);
}

// Tests the set type behind TOvCmdStatusFields. A default set is empty, and Include is idempotent,
// so adding ATTITUDE twice with SENSOR_RAW still gives 0x12. Exclude of an absent flag changes
// nothing.
TEST(KvSet, Operations) {
  TOvCmdStatusFields s;
  EXPECT_TRUE(s.Empty());
  s.Include(STATUS_FIELD_ATTITUDE);
  s.Include(STATUS_FIELD_ATTITUDE);
  s.Include(STATUS_FIELD_SENSOR_RAW);
  EXPECT_EQ(s.Bits(), 0x12u);
  EXPECT_TRUE(s.Contains(STATUS_FIELD_ATTITUDE));
  EXPECT_FALSE(s.Contains(STATUS_FIELD_ENVIRONMENT));
  s.Exclude(STATUS_FIELD_ATTITUDE);
  s.Exclude(STATUS_FIELD_MAG_CAL);
  EXPECT_EQ(s, TOvCmdStatusFields{STATUS_FIELD_SENSOR_RAW});
  EXPECT_NE(s, TOvCmdStatusFields{});
  // FromBits and an initializer list of flags build equal sets when they name the same bits.
  EXPECT_EQ(TOvCmdStatusFields::FromBits(0x12),
            (TOvCmdStatusFields{STATUS_FIELD_ATTITUDE, STATUS_FIELD_SENSOR_RAW}));
}

// ------------------------------------------------------------------------------------------
// Acoustic message record

TEST(OvCmdAcoMsg, BeaconIdsClampTo1To15) {
  // Both id setters clamp into 1..15: 0 becomes 1 and anything from 16 becomes 15. The record
  // therefore never stores id 0 or an id above 15.
  const struct {
    uint8_t in, stored;
  } cases[] = {{0, 1}, {1, 1}, {7, 7}, {15, 15}, {16, 15}, {255, 15}};
  for (const auto& c : cases) {
    TOvCmdAcoMsg msg;
    msg.SetDestId(c.in);
    msg.SetSrcId(c.in);
    EXPECT_EQ(msg.DestId(), c.stored) << int(c.in);
    EXPECT_EQ(msg.SrcId(), c.stored) << int(c.in);
  }
}

// Payload length clamps to at most 31, the same capacity that SetPayload fills below.
TEST(OvCmdAcoMsg, PayloadLenAndDepthClamp) {
  const struct { uint8_t in, stored; } lens[] = {{0, 0}, {31, 31}, {32, 31}, {40, 31}, {255, 31}};
  for (const auto& c : lens) {
    TOvCmdAcoMsg msg;
    msg.SetPayloadLen(c.in);
    EXPECT_EQ(msg.PayloadLen(), c.stored) << int(c.in);
  }
  // Depth clamps into 0..4095.5: 4095.4 and 4095.5 are kept exactly and 5000 is cut to 4095.5. NaN
  // is stored as 0, so the equality check never meets a NaN.
  const struct {
    double in, stored;
  } depths[] = {{-3, 0},          {-0.001, 0},      {0, 0},         {12.25, 12.25},
                {4095.4, 4095.4}, {4095.5, 4095.5}, {5000, 4095.5}, {std::nan(""), 0}};
  for (const auto& c : depths) {
    TOvCmdAcoMsg msg;
    msg.SetDepth(c.in);
    EXPECT_EQ(msg.Depth(), c.stored) << c.in;
  }
}

// Message type and payload id are stored as given, with no range check. A type of 200, outside the
// enum's named values, reads back as 200.
TEST(OvCmdAcoMsg, TypeAndPayloadIdStoredUnchanged) {
  TOvCmdAcoMsg msg;
  msg.SetMsgType(EOvCmdAcoMsgType::REQUEST_USBL);
  msg.SetPayloadId(ACO_PLOAD_DAT);
  EXPECT_EQ(msg.MsgType(), EOvCmdAcoMsgType::REQUEST_USBL);
  EXPECT_EQ(msg.PayloadId(), ACO_PLOAD_DAT);
  msg.SetMsgType(static_cast<EOvCmdAcoMsgType>(200));
  EXPECT_EQ(static_cast<int>(msg.MsgType()), 200);
}

// Input longer than 31 bytes is cut to its first 31, so bytes 1..31 of the 40 are kept.
TEST(OvCmdAcoMsg, SetPayloadCopiesUpTo31BytesAndZeroFills) {
  TOvCmdAcoMsg msg;
  std::vector<uint8_t> long40(40);
  for (size_t i = 0; i < long40.size(); ++i) long40[i] = static_cast<uint8_t>(i + 1);
  msg.SetPayload(long40);
  for (size_t i = 0; i < 31; ++i) EXPECT_EQ(msg.Payload()[i], i + 1);

  // A shorter payload overwrites the start and zeroes the rest, so nothing of the earlier 40-byte
  // payload survives past index 1. Payload and GetPayload are checked to expose the same bytes.
  msg.SetPayload({0xAA, 0xBB});
  EXPECT_EQ(msg.GetPayload()[0], 0xAA);
  EXPECT_EQ(msg.GetPayload()[1], 0xBB);
  for (size_t i = 2; i < 31; ++i) EXPECT_EQ(msg.GetPayload()[i], 0) << i;

  // An empty vector zeroes all 31 bytes.
  msg.SetPayload({});
  for (uint8_t b : msg.Payload()) EXPECT_EQ(b, 0);
}

// GetPayloadStr writes bytes 0x20..0x7E as characters and every other byte as its decimal value in
// angle brackets. So 0x48 0x69 0x0A gives "Hi<10>", and length 7 reaches the zero at index 6 and
// adds "<0>".
TEST(OvCmdAcoMsg, PayloadStr) {
  TOvCmdAcoPayloadData data{};
  data[0] = 0x48;
  data[1] = 0x69;
  data[2] = 0x0A;
  data[3] = 0x7F;
  data[4] = 0x20;
  data[5] = 0x7E;
  const struct {
    size_t len;
    const char* text;
  } cases[] = {{3, "Hi<10>"}, {0, ""}, {1, "H"}, {6, "Hi<10><127> ~"}, {7, "Hi<10><127> ~<0>"}};
  for (const auto& c : cases) EXPECT_EQ(TOvCmdAcoMsg::GetPayloadStr(data, c.len), c.text);
  // A length beyond the payload stops at its end.
  EXPECT_EQ(TOvCmdAcoMsg::GetPayloadStr(data, 100).size(),
            TOvCmdAcoMsg::GetPayloadStr(data, 31).size());
}

}  // namespace

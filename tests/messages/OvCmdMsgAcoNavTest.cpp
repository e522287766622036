// Navigation messages: query flags and the groups they bring in, the reference position with
// its clamp and wrap, and the relative beacon position.

#include <gtest/gtest.h>

#include <cstdio>

#include "messages/OvCmdMsgAcoNav.h"
#include "messages/OvCmdMsgAcoTestWire.h"

namespace {

// Every navigation message here starts with a fix made from the default fix spec.
TAcoWire NavWire(EOvCmdId cid) {
  TAcoWire wire(cid);
  return AcoAddFix(wire, TAcoFixSpec());
}

// One row per flag byte: the expected group names in wire order, the decoded values, and whether
// attitude is present.
struct TQueryCase {
  uint8_t Flags;  // as on the wire
  std::vector<std::string> Groups;
  float Depth, Supply, Temperature;
  bool Attitude;
};

// The wire values are tenths: -1234 gives -123.4, 124 gives 12.4, -15 gives -1.5, and the attitude
// values 1799, -455 and 12 give 179.9, -45.5 and 1.2. The 0xF6 row sets the upper four bits, which
// must be ignored, leaving only supply and temperature.
const TQueryCase kQueryCases[] = {
    {0x00, {}, 0, 0, 0, false},
    {0x01, {"QueryDepth"}, -123.4f, 0, 0, false},
    {0x02, {"QuerySupply"}, 0, 12.4f, 0, false},
    {0x04, {"QueryTemperature"}, 0, 0, -1.5f, false},
    {0x08, {"QueryAttitudeYaw", "QueryAttitudePitch", "QueryAttitudeRoll"}, 0, 0, 0, true},
    {0x09,
     {"QueryDepth", "QueryAttitudeYaw", "QueryAttitudePitch", "QueryAttitudeRoll"},
     -123.4f,
     0,
     0,
     true},
    {0xF6, {"QuerySupply", "QueryTemperature"}, 0, 12.4f, -1.5f, false},
    {0x0F,
     {"QueryDepth", "QuerySupply", "QueryTemperature", "QueryAttitudeYaw", "QueryAttitudePitch",
      "QueryAttitudeRoll"},
     -123.4f,
     12.4f,
     -1.5f,
     true},
};

TEST(NavQuery, GroupsFollowTheMaskedFlagsInFlagOrder) {
  for (const TQueryCase& c : kQueryCases) {
    SCOPED_TRACE(::testing::Message() << "flags " << int(c.Flags));
    TAcoWire wire = NavWire(EOvCmdId::NAV_QUERY_RESP);
    wire.U8("QueryFlags", c.Flags);
    // Wire values by field name; the message carries those the flags ask for, in flag order.
    for (const std::string& name : c.Groups) {
      // Only the groups named in the row are written, in the row's order, so the wire follows the
      // flag order.
      if (name == "QueryDepth") wire.I32(name, -1234);
      if (name == "QuerySupply") wire.U16(name, 124);
      if (name == "QueryTemperature") wire.I16(name, -15);
      if (name == "QueryAttitudeYaw") wire.I16(name, 1799);
      if (name == "QueryAttitudePitch") wire.I16(name, -455);
      if (name == "QueryAttitudeRoll") wire.I16(name, 12);
    }
    AcoCheckLengths(&OvRxClass<TOvCmdMsgRxNavQueryResp>, wire);

    TOvCmdMsgRxDecode result;
    auto msg = AcoDecode<TOvCmdMsgRxNavQueryResp>(wire.Line(), result);
    ASSERT_EQ(result, cdec_OK);
    // Only the low four bits survive. For example, 0xF6 reads back as 0x06.
    EXPECT_EQ(msg->QueryFlags().Bits(), c.Flags & 0x0Fu);
    // The line shows the byte as received.
    char line[40];
    std::snprintf(line, sizeof line, "QueryFlags = 0x%02X (%u)", c.Flags, c.Flags);
    // Index 11 is the flags line, after CmdId and the fix lines.
    EXPECT_EQ(msg->GetFields()[11], line);
    EXPECT_FLOAT_EQ(msg->QueryDepth(), c.Depth);
    EXPECT_FLOAT_EQ(msg->QuerySupply(), c.Supply);
    EXPECT_FLOAT_EQ(msg->QueryTemperature(), c.Temperature);
    EXPECT_FLOAT_EQ(msg->QueryAttitude().Yaw, c.Attitude ? 179.9f : 0.0f);
    EXPECT_FLOAT_EQ(msg->QueryAttitude().Pitch, c.Attitude ? -45.5f : 0.0f);
    EXPECT_FLOAT_EQ(msg->QueryAttitude().Roll, c.Attitude ? 1.2f : 0.0f);
  }
}

TEST(NavQuery, RequestCarriesFlagsOnly) {
  TAcoWire wire = NavWire(EOvCmdId::NAV_QUERY_REQ);
  // 0x1D keeps the low bits 0x0D (depth, temperature and attitude). Bit 0x10 is dropped.
  wire.U8("QueryFlags", 0x1D);
  AcoCheckLengths(&OvRxClass<TOvCmdMsgRxNavQueryReq>, wire);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxNavQueryReq>(wire.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->QueryFlags(),
            (TOvCmdNavQueryFlags{NAV_QUERY_DEPTH, NAV_QUERY_TEMP, NAV_QUERY_ATTITUDE}));
}

TEST(NavQuery, MissingGroupIsAnUnderflow) {
  TAcoWire wire = NavWire(EOvCmdId::NAV_QUERY_RESP);
  // Flags 0x03 ask for depth and supply, but only depth is on the wire.
  wire.U8("QueryFlags", 0x03).I32("QueryDepth", 10);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxNavQueryResp>(wire.Line(), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  // Depth was read before the underflow, so its 10 tenths decode to 1.0.
  EXPECT_FLOAT_EQ(msg->QueryDepth(), 1.0f);
  EXPECT_EQ(msg->GetFields().back(), std::string("QuerySupply = ") + OV_FIELD_ERROR_TEXT);
}

struct TRefPosCase {
  int32_t Latitude, Longitude;  // milliseconds of arc
  double LatitudeDeg, LongitudeDeg;
};

// One degree is 3,600,000 ms of arc. 400000000 is 111.1 degrees and clamps to 90. 324000000 and
// 648000000 are exactly 90 and 180 and stay unchanged. -1296000001 lies just past -360, so 360 is
// added and the result is just under 0.
const TRefPosCase kRefPosCases[] = {
    {180000000, 720000000, 50.0, -160.0},    // 200 degrees brought into range
    {400000000, 0, 90.0, 0.0},               // 111.1 degrees clamped
    {-400000000, -648000000, -90.0, 180.0},  // -180 becomes 180
    {-180000000, 1296000000, -50.0, 0.0},    // 360 wraps to 0
    {324000000, 648000000, 90.0, 180.0},
    {0, -1296000001, 0.0, -1296000001 / 3600000.0 + 360.0},
};

TEST(NavRefPos, LatitudeClampedLongitudeWrapped) {
  for (const TRefPosCase& c : kRefPosCases) {
    SCOPED_TRACE(::testing::Message() << c.Latitude << " " << c.Longitude);
    TAcoWire wire = NavWire(EOvCmdId::NAV_REF_POS_UPDATE);
    wire.I32("PositionRefLatitude", c.Latitude).I32("PositionRefLongitude", c.Longitude);
    AcoCheckLengths(&OvRxClass<TOvCmdMsgRxNavRefPosUpdate>, wire);
    TOvCmdMsgRxDecode result;
    auto msg = AcoDecode<TOvCmdMsgRxNavRefPosUpdate>(wire.Line(), result);
    ASSERT_EQ(result, cdec_OK);
    EXPECT_DOUBLE_EQ(msg->Position().Latitude.Degrees(), c.LatitudeDeg);
    // Longitude is compared within a tolerance because wrapping adds rounding.
    EXPECT_NEAR(msg->Position().Longitude.Degrees(), c.LongitudeDeg, 1e-9);
    // The lines show the wire values.
    EXPECT_EQ(msg->GetFields()[11], "PositionRefLatitude = " + std::to_string(c.Latitude));
    EXPECT_EQ(msg->GetFields()[12], "PositionRefLongitude = " + std::to_string(c.Longitude));
  }
}

TEST(NavBeaconPos, RelativePositionWithDepthAsHeight) {
  TAcoWire wire = NavWire(EOvCmdId::NAV_BEACON_POS_UPDATE);
  // Offsets are in tenths of a metre: 105 gives 10.5 and -205 gives -20.5.
  wire.U8("BeaconId", 6).I16("PositionRelativeEasting", 105);
  wire.I16("PositionRelativeNorthing", -205).I16("PositionRelativeDepth", 305);
  AcoCheckLengths(&OvRxClass<TOvCmdMsgRxNavBeaconPosUpdate>, wire);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxNavBeaconPosUpdate>(wire.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->BeaconId(), 6);
  EXPECT_DOUBLE_EQ(msg->Position().Easting().Metres(), 10.5);
  EXPECT_DOUBLE_EQ(msg->Position().Northing().Metres(), -20.5);
  // A depth of 305 becomes a height of -30.5, while the field line still shows the depth as 30.5.
  EXPECT_DOUBLE_EQ(msg->Position().Height().Metres(), -30.5);
  EXPECT_EQ(msg->GetFields().back(), "PositionRelativeDepth = 30.5");
}

}  // namespace

// The acoustic fix record as read from a fix-carrying message (PING_RESP here): which groups
// the flags bring in, the scaling of every field and the handling of short groups.

#include <gtest/gtest.h>

#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoTestWire.h"
#include "messages/OvCmdXcvrFix.h"

namespace {

// Builds a PING_RESP carrying the fix from spec, removes drop bytes from its end and decodes it,
// leaving the decode result in result.
std::unique_ptr<TOvCmdMsgRxPingResp> DecodeFix(const TAcoFixSpec& spec, TOvCmdMsgRxDecode& result,
                                               size_t drop = 0) {
  TAcoWire wire(EOvCmdId::PING_RESP);
  AcoAddFix(wire, spec);
  return AcoDecode<TOvCmdMsgRxPingResp>(wire.Line(drop), result);
}

struct TFlagCase {
  // Flags is the raw byte, Channels the number of RSSI values handed to the spec (used only with
  // the USBL bit), and the three Booleans the groups that must be decoded.
  uint8_t Flags;
  size_t Channels;
  size_t FixBytes;  // bytes of the fix on the wire
  bool Range, Usbl, Position;
};

// 16 bytes, plus 10 with range, plus 7 + 2 per channel with USBL, plus 6 with position.
const TFlagCase kFlagCases[] = {
    {0x00, 0, 16, false, false, false}, {0x01, 0, 26, true, false, false},
    {0x02, 4, 31, false, true, false},  {0x02, 0, 23, false, true, false},
    {0x04, 0, 22, false, false, true},  {0x07, 2, 43, true, true, true},
    {0x1F, 3, 45, true, true, true},    {0x08, 0, 16, false, false, false},
    {0x10, 0, 16, false, false, false}, {0xE0, 0, 16, false, false, false},
    {0xFF, 1, 41, true, true, true},    {0xE5, 0, 32, true, false, true},
};

// Each row of kFlagCases becomes its own test case.
class XcvrFixFlags : public ::testing::TestWithParam<TFlagCase> {};

TEST_P(XcvrFixFlags, GroupsFollowTheMaskedFlags) {
  const TFlagCase& c = GetParam();
  TAcoFixSpec spec;
  spec.Flags = c.Flags;
  // -333 reads as -33.3.
  spec.UsblRssi.assign(c.Channels, -333);
  TAcoWire wire(EOvCmdId::PING_RESP);
  AcoAddFix(wire, spec);
  // The extra byte is the identifier.
  ASSERT_EQ(wire.Message().size(), 1 + c.FixBytes);
  AcoCheckLengths(&OvRxClass<TOvCmdMsgRxPingResp>, wire);

  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxPingResp>(wire.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  const TOvCmdXcvrFix& fix = msg->Fix();
  // Bits above 0x10 are dropped: 0xFF gives 0x1F and 0xE5 gives 0x05.
  EXPECT_EQ(fix.Flags.Bits(), c.Flags & 0x1Fu);
  EXPECT_EQ(fix.Flags.Contains(FIX_RANGE_VALID), c.Range);
  EXPECT_EQ(fix.Flags.Contains(FIX_USBL_VALID), c.Usbl);
  EXPECT_EQ(fix.Flags.Contains(FIX_POSITION_VALID), c.Position);
  // Bits 0x08 and 0x10 are kept as flags but add no bytes, as rows 0x08 and 0x10 show.
  EXPECT_EQ(fix.Flags.Contains(FIX_POSITION_ENHANCED), (c.Flags & 0x08) != 0);
  EXPECT_EQ(fix.Flags.Contains(FIX_POSITION_FLTERR), (c.Flags & 0x10) != 0);

  // The expected numbers are what the default TAcoFixSpec decodes to; groups not selected stay
  // zero.
  EXPECT_EQ(fix.RangeCount, c.Range ? 1234567u : 0u);
  EXPECT_DOUBLE_EQ(fix.RangeTime, c.Range ? 0.0013333 : 0.0);
  EXPECT_DOUBLE_EQ(fix.RangeDist, c.Range ? 20.0 : 0.0);

  // With the USBL bit and no channels the group is still present, 7 bytes, with an empty RSSI
  // list.
  EXPECT_EQ(fix.UsblChannels, c.Usbl ? c.Channels : 0u);
  EXPECT_EQ(fix.UsblRssi, std::vector<double>(c.Usbl ? c.Channels : 0, -33.3));
  EXPECT_DOUBLE_EQ(fix.UsblAngle.Azimuth, c.Usbl ? -90.0 : 0.0);
  EXPECT_DOUBLE_EQ(fix.UsblAngle.Elevation, c.Usbl ? 45.5 : 0.0);
  EXPECT_DOUBLE_EQ(fix.UsblFitError, c.Usbl ? 1.5 : 0.0);

  EXPECT_DOUBLE_EQ(fix.Position.X, c.Position ? 12.3 : 0.0);
  EXPECT_DOUBLE_EQ(fix.Position.Y, c.Position ? -45.6 : 0.0);
  EXPECT_DOUBLE_EQ(fix.Position.Z, c.Position ? 78.9 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, XcvrFixFlags, ::testing::ValuesIn(kFlagCases));

TEST(XcvrFix, CommonFieldsInWireOrderAndScaled) {
  TAcoFixSpec spec;
  spec.DestId = 9;
  spec.SrcId = 5;
  spec.MsgType = 5;
  TOvCmdMsgRxDecode result;
  auto msg = DecodeFix(spec, result);
  ASSERT_EQ(result, cdec_OK);
  const TOvCmdXcvrFix& fix = msg->Fix();
  // The destination comes first on the wire.
  EXPECT_EQ(fix.DestId, 9);
  EXPECT_EQ(fix.SrcId, 5);
  // Message type 5 reads as RESPONSE_USBL.
  EXPECT_EQ(fix.MsgType, EOvCmdAcoMsgType::RESPONSE_USBL);
  EXPECT_DOUBLE_EQ(fix.Attitude.Yaw, 123.4);
  EXPECT_DOUBLE_EQ(fix.Attitude.Pitch, -5.6);
  EXPECT_DOUBLE_EQ(fix.Attitude.Roll, 7.8);
  EXPECT_DOUBLE_EQ(fix.DepthLocal, 10.5);
  EXPECT_DOUBLE_EQ(fix.Vos, 1500.2);
  EXPECT_DOUBLE_EQ(fix.Rssi, -65.2);

  // The identifier line and ten fix lines in wire order, with the flag byte shown raw.
  const std::vector<std::string> expected = {"CmdId = PING_RESP (0x42)",
                                             "FixDestId = BEACON_9 (0x9)",
                                             "FixSrcId = BEACON_5 (0x5)",
                                             "FixFlags = 0x00 (0)",
                                             "FixMsgType = RESPONSE_USBL (0x5)",
                                             "FixAttitudeYaw = 123.4",
                                             "FixAttitudePitch = -5.6",
                                             "FixAttitudeRoll = 7.8",
                                             "FixDepthLocal = 10.5",
                                             "FixVos = 1500.2",
                                             "FixRssi = -65.2"};
  EXPECT_EQ(msg->GetFields(), expected);
}

TEST(XcvrFix, RangeExample) {
  TAcoFixSpec spec;
  spec.Flags = 0x01;
  // 13333 reads as 0.0013333, a factor of 10^-7, and 200 reads as 20.
  spec.RangeTime = 13333;
  spec.RangeDist = 200;
  TOvCmdMsgRxDecode result;
  auto msg = DecodeFix(spec, result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_DOUBLE_EQ(msg->Fix().RangeTime, 0.0013333);
  EXPECT_DOUBLE_EQ(msg->Fix().RangeDist, 20.0);
  EXPECT_EQ(msg->Fix().UsblChannels, 0);
  EXPECT_TRUE(msg->Fix().UsblRssi.empty());
  EXPECT_EQ(msg->Fix().Position, TCartesian<double>());
  const auto& f = msg->GetFields();
  // Eleven common lines plus count, time and distance.
  ASSERT_EQ(f.size(), 14u);
  // 1234567 is 0x0012D687, shown in eight hex digits.
  EXPECT_EQ(f[11], "FixRangeCount = 0x0012D687 (1234567)");
  EXPECT_EQ(f[12], "FixRangeTime = 0.0013333");
  EXPECT_EQ(f[13], "FixRangeDist = 20");
}

TEST(XcvrFix, UsblChannelsNamedByIndexBeforeTheAzimuth) {
  TAcoFixSpec spec;
  spec.Flags = 0x02;
  spec.UsblRssi = {-100, -200, -300, -400};
  TOvCmdMsgRxDecode result;
  auto msg = DecodeFix(spec, result);
  ASSERT_EQ(result, cdec_OK);
  const std::vector<std::string> names = AcoFieldNames(*msg);
  // Lines from index 11 on belong to the USBL group.
  const std::vector<std::string> tail(names.begin() + 11, names.end());
  // Each RSSI line is named by its zero-based channel index, and all of them come before the
  // azimuth.
  const std::vector<std::string> expected = {"FixUsblChannels",  "FixUsblRssi(0)", "FixUsblRssi(1)",
                                             "FixUsblRssi(2)",   "FixUsblRssi(3)", "FixUsblAzimuth",
                                             "FixUsblElevation", "FixUsblFitError"};
  EXPECT_EQ(tail, expected);
  // RSSI values are read in tenths: -100 gives -10.0.
  EXPECT_EQ(msg->Fix().UsblRssi, (std::vector<double>{-10.0, -20.0, -30.0, -40.0}));
  EXPECT_DOUBLE_EQ(msg->Fix().UsblFitError, 1.5);
  EXPECT_EQ(msg->GetFields().back(), "FixUsblFitError = 1.5");
}

TEST(XcvrFix, HighFlagBitsAreRecordedButAddNothing) {
  TAcoFixSpec spec;
  spec.Flags = 0xE0;
  TOvCmdMsgRxDecode result;
  auto msg = DecodeFix(spec, result);
  ASSERT_EQ(result, cdec_OK);
  // 0xE0 has none of the five low bits, so no flag and no group.
  EXPECT_TRUE(msg->Fix().Flags.Empty());
  EXPECT_EQ(msg->GetFields().size(), 11u);  // CmdId and ten fix fields
  // The line keeps the raw byte.
  EXPECT_EQ(msg->GetFields()[3], "FixFlags = 0xE0 (224)");
}

TEST(XcvrFix, ShortUsblGroupStillSizesTheChannelArray) {
  TAcoFixSpec spec;
  spec.Flags = 0x02;
  spec.UsblRssi = {-100, -200, -300, -400};
  TAcoWire wire(EOvCmdId::PING_RESP);
  AcoAddFix(wire, spec);
  // Cut the message after the second channel: two channels, azimuth, elevation and fit missing.
  TOvCmdMsgRxDecode result;
  // 2 × 2 bytes for two channels and 3 × 2 for azimuth, elevation and fit: 10 bytes removed from
  // the end.
  auto msg = AcoDecode<TOvCmdMsgRxPingResp>(wire.Line(2 * 2 + 3 * 2), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  EXPECT_FALSE(msg->DecodeValid());
  // The count was read, so the list is sized 4, with the unread entries left 0.
  EXPECT_EQ(msg->Fix().UsblChannels, 4);
  EXPECT_EQ(msg->Fix().UsblRssi, (std::vector<double>{-10.0, -20.0, 0.0, 0.0}));
  EXPECT_DOUBLE_EQ(msg->Fix().UsblAngle.Azimuth, 0.0);
  const std::string err = std::string(" = ") + OV_FIELD_ERROR_TEXT;
  // The last five lines are error lines, from the first unread channel on.
  const std::vector<std::string> tail(msg->GetFields().end() - 5, msg->GetFields().end());
  const std::vector<std::string> expected = {"FixUsblRssi(2)" + err, "FixUsblRssi(3)" + err,
                                             "FixUsblAzimuth" + err, "FixUsblElevation" + err,
                                             "FixUsblFitError" + err};
  EXPECT_EQ(tail, expected);
}

TEST(XcvrFix, MissingChannelCountLeavesTheArrayEmpty) {
  TAcoFixSpec spec;
  spec.Flags = 0x02;
  // No channels, so the USBL group is 7 bytes: the count and three two-byte values.
  spec.UsblRssi = {};
  TAcoWire wire(EOvCmdId::PING_RESP);
  AcoAddFix(wire, spec);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxPingResp>(wire.Line(7), result);  // the whole USBL group
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  EXPECT_EQ(msg->Fix().UsblChannels, 0);
  EXPECT_TRUE(msg->Fix().UsblRssi.empty());
  // With the count cut away, UsblChannels stays 0 and the list empty, yet the group's first line
  // still appears under its name.
  EXPECT_EQ(AcoLineName(msg->GetFields()[11]), "FixUsblChannels");
}

TEST(XcvrFix, IdentifiersOutOfRangeAreStoredAsReceived) {
  TAcoFixSpec spec;
  // 200 and 9 lie outside the named identifiers and message types but are kept as received.
  spec.DestId = 200;
  spec.SrcId = 0;
  spec.MsgType = 9;
  TOvCmdMsgRxDecode result;
  auto msg = DecodeFix(spec, result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->Fix().DestId, 200);
  EXPECT_EQ(msg->Fix().SrcId, 0);
  EXPECT_EQ(static_cast<int>(msg->Fix().MsgType), 9);
}

TEST(XcvrFix, ReaderStartsFromAnEmptyRecord) {
  // Reading a fix without groups into a record that held one clears the groups.
  TAcoFixSpec full;
  // Range, USBL and position groups.
  full.Flags = 0x07;
  TAcoWire wire(EOvCmdId::PING_RESP);
  AcoAddFix(wire, full);
  // One message object decodes both lines in turn.
  TOvCmdMsgRxPingResp msg;
  ASSERT_EQ(msg.DecodeStr(wire.Line()), cdec_OK);
  ASSERT_FALSE(msg.Fix().UsblRssi.empty());
  TAcoWire bare(EOvCmdId::PING_RESP);
  AcoAddFix(bare, TAcoFixSpec());
  ASSERT_EQ(msg.DecodeStr(bare.Line()), cdec_OK);
  // The second decode clears what the first one filled.
  EXPECT_TRUE(msg.Fix().UsblRssi.empty());
  EXPECT_EQ(msg.Fix().RangeCount, 0u);
  EXPECT_EQ(msg.Fix().Position, TCartesian<double>());
}

}  // namespace

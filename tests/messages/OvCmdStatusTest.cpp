// The status report with its field groups, the status request and the configuration replies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestMsgRx.h"
#include "messages/OvCmdStatus.h"
#include "util/KvPrompt.h"

namespace {

// Records what reaches the operator while it is installed.
class TPromptRecorder : public TKvPrompt {
 public:
  // Installs itself and keeps the prompt KvSetPrompt returns; the destructor puts that one back,
  // so each recorder catches only messages raised while it is in scope.
  TPromptRecorder() : fPrevious(KvSetPrompt(this)) {}
  ~TPromptRecorder() override { KvSetPrompt(fPrevious); }
  // Every message raised in these tests must be an error; texts are kept in arrival order.
  void ShowMessage(TKvPromptKind kind, const std::string& text) override {
    EXPECT_EQ(TKvPromptKind::Error, kind);
    fTexts.push_back(text);
  }
  std::vector<std::string> fTexts;

 private:
  TKvPrompt* fPrevious;
};

// Identifier of both the status report and the status request.
const uint8_t STATUS_STATE = 0x10;

// Appends the bytes of the groups selected by `flags` with recognisable values.
void AppendGroups(TOvTestBytes& b, uint8_t flags) {
  // Environment, 14 bytes: 12000 reads as 12.0, -200 as -20.0, 1013 as 1.013, -55 as -5.5 and
  // 14823 as 1482.3.
  if (flags & 0x01) b.U16(12000).I16(-200).I32(1013).I32(-55).U16(14823);
  // Attitude, 6 bytes in tenths: -1234 reads as -123.4.
  if (flags & 0x02) b.I16(-1234).I16(456).I16(-7);
  // Magnetometer calibration, 7 bytes: buffer, valid, age and fit.
  if (flags & 0x04) b.U8(85).U8(0x02).U32(3600).U8(97);
  // Accelerometer limits, 12 bytes: minimum X to Z, then maximum X to Z.
  if (flags & 0x08) b.I16(-1001).I16(-1002).I16(-1003).I16(1004).I16(1005).I16(1006);
  if (flags & 0x10) {
    // Raw accelerometer, magnetometer and gyro vectors, 18 bytes holding -100 to -900.
    for (int16_t v = 1; v <= 9; ++v) b.I16(static_cast<int16_t>(v * -100));
  }
  if (flags & 0x20) {
    // Compensated vectors as nine singles, 36 bytes holding 0.1 to 0.9.
    for (int i = 1; i <= 9; ++i) b.F32(static_cast<float>(i) / 10.0f);
  }
}

// Identifier, flag byte, an eight-byte timestamp in milliseconds and then the selected groups in
// bit order; 123456 ms reads as 123.456.
TOvTestBytes Report(uint8_t flags, uint64_t timestampMs = 123456) {
  TOvTestBytes b(STATUS_STATE);
  b.U8(flags).U64(timestampMs);
  AppendGroups(b, flags);
  return b;
}

TEST(OvCmdStatus, ReportWithoutGroupsCarriesOnlyTheTimestamp) {
  TPromptRecorder prompt;
  auto msg = OvTestDecode<TOvCmdMsgRxStatus>(Report(0x00), cdec_OK);
  // With no group bits set, every group accessor keeps its zero default and only three field lines
  // are made.
  EXPECT_TRUE(msg->OutputFlags().Empty());
  EXPECT_DOUBLE_EQ(123.456, msg->Timestamp());
  EXPECT_EQ(0.0, msg->EnvSupply());
  EXPECT_EQ(TAttitudeF64(), msg->Attitude());
  EXPECT_EQ(0u, msg->MagCalAge());
  EXPECT_EQ(TCartesianI16(), msg->AccRaw());
  EXPECT_EQ(TCartesianF64(), msg->GyroComp());
  const std::vector<std::string> expected = {"CmdId = STATUS_STATE (0x10)",
                                             "OutputFlags = 0x00 (0)", "Timestamp = 123.456"};
  EXPECT_EQ(expected, msg->GetFields());
  // A complete report raises no message.
  EXPECT_TRUE(prompt.fTexts.empty());
}

TEST(OvCmdStatus, EnvironmentAndAttitude) {
  TPromptRecorder prompt;
  auto msg = OvTestDecode<TOvCmdMsgRxStatus>(Report(0x03), cdec_OK);
  EXPECT_EQ(TOvCmdStatusFields({STATUS_FIELD_ENVIRONMENT, STATUS_FIELD_ATTITUDE}),
            msg->OutputFlags());
  EXPECT_DOUBLE_EQ(123.456, msg->Timestamp());
  EXPECT_DOUBLE_EQ(12.0, msg->EnvSupply());
  EXPECT_DOUBLE_EQ(-20.0, msg->EnvTemperature());  // 0xFF38
  EXPECT_DOUBLE_EQ(1.013, msg->EnvPressure());
  EXPECT_DOUBLE_EQ(-5.5, msg->EnvDepth());
  EXPECT_DOUBLE_EQ(1482.3, msg->EnvVos());
  EXPECT_DOUBLE_EQ(-123.4, msg->Attitude().Yaw);
  EXPECT_DOUBLE_EQ(45.6, msg->Attitude().Pitch);
  EXPECT_DOUBLE_EQ(-0.7, msg->Attitude().Roll);
  EXPECT_EQ(0u, msg->MagCalBuf());  // group not carried
  const std::vector<std::string> expected = {
      "CmdId = STATUS_STATE (0x10)", "OutputFlags = 0x03 (3)",       "Timestamp = 123.456",
      "EnvironmentSupply = 12",      "EnvironmentTemperature = -20", "EnvironmentPressure = 1.013",
      "EnvironmentDepth = -5.5",     "EnvironmentVos = 1482.3",      "AttitudeYaw = -123.4",
      "AttitudePitch = 45.6",        "AttitudeRoll = -0.7",
  };
  EXPECT_EQ(expected, msg->GetFields());
  EXPECT_TRUE(prompt.fTexts.empty());
}

TEST(OvCmdStatus, AllGroups) {
  TPromptRecorder prompt;
  // All six bits: 9 + 14 + 6 + 7 + 12 + 18 + 36 = 102 bytes after the identifier.
  auto msg = OvTestDecode<TOvCmdMsgRxStatus>(Report(0x3F), cdec_OK);
  EXPECT_EQ(85u, msg->MagCalBuf());
  EXPECT_TRUE(msg->MagCalValid());
  EXPECT_EQ(3600u, msg->MagCalAge());
  EXPECT_EQ(97u, msg->MagCalFit());
  EXPECT_EQ(TCartesianI16::Create(-1001, -1002, -1003), msg->AccLimMin());
  EXPECT_EQ(TCartesianI16::Create(1004, 1005, 1006), msg->AccLimMax());
  EXPECT_EQ(TCartesianI16::Create(-100, -200, -300), msg->AccRaw());
  EXPECT_EQ(TCartesianI16::Create(-400, -500, -600), msg->MagRaw());
  EXPECT_EQ(TCartesianI16::Create(-700, -800, -900), msg->GyroRaw());
  // Singles widened to double without rounding to a decimal.
  EXPECT_EQ(static_cast<double>(0.1f), msg->AccComp().X);
  EXPECT_NE(0.1, msg->AccComp().X);
  EXPECT_EQ(static_cast<double>(0.5f), msg->MagComp().Y);
  EXPECT_EQ(static_cast<double>(0.9f), msg->GyroComp().Z);
  EXPECT_TRUE(prompt.fTexts.empty());

  const std::vector<std::string>& f = msg->GetFields();
  // Three base lines, then 5, 3, 4, 6, 9 and 9 per group.
  ASSERT_EQ(3u + 5 + 3 + 4 + 6 + 9 + 9, f.size());
  EXPECT_EQ("MagCalBuf = 0x55 (85)", f[11]);
  EXPECT_EQ("MagCalValid = TRUE", f[12]);
  // Four-byte fields show eight hex digits: 3600 is 0x00000E10.
  EXPECT_EQ("MagCalAge = 0x00000E10 (3600)", f[13]);
  EXPECT_EQ("AccLimMinX = -1001", f[15]);
  EXPECT_EQ("AccLimMaxZ = 1006", f[20]);
  EXPECT_EQ("AccRawX = -100", f[21]);
  EXPECT_EQ("GyroRawZ = -900", f[29]);
  // The widened single printed to 15 significant digits.
  EXPECT_EQ("AccCompX = 0.100000001490116", f[30]);
  EXPECT_EQ("GyroCompZ = 0.899999976158142", f[38]);
}

TEST(OvCmdStatus, HighFlagBitsAreDroppedButRecorded) {
  TPromptRecorder prompt;
  TOvTestBytes b(STATUS_STATE);
  // 0xC1 sets bit 0 and the two top bits; only bit 0 selects a group.
  b.U8(0xC1).U64(5);
  AppendGroups(b, 0x01);
  auto msg = OvTestDecode<TOvCmdMsgRxStatus>(b, cdec_OK);
  EXPECT_EQ(TOvCmdStatusFields({STATUS_FIELD_ENVIRONMENT}), msg->OutputFlags());
  // The field line and the CSV value keep the raw byte, while OutputFlags holds only the low six
  // bits.
  EXPECT_EQ("OutputFlags = 0xC1 (193)", msg->GetFields()[1]);
  EXPECT_EQ("193", msg->GetCsvParams()[1]);
  // Equal values and line counts with a plain environment report show that the top bits pull in no
  // bytes.
  auto plain = OvTestDecode<TOvCmdMsgRxStatus>(Report(0x01, 5), cdec_OK);
  EXPECT_EQ(plain->EnvVos(), msg->EnvVos());
  EXPECT_EQ(plain->GetFields().size(), msg->GetFields().size());
}

// Length of every combination of groups, and the one-byte-short rule.
TEST(OvCmdStatus, LengthOfEveryGroupCombination) {
  // Every subset of the six group bits.
  for (int flags = 0; flags < 64; ++flags) {
    SCOPED_TRACE(flags);
    // A recorder per case catches the error messages raised by the short decodes OvTestLengthRules
    // makes.
    TPromptRecorder prompt;
    const TOvTestBytes full = Report(static_cast<uint8_t>(flags));
    // Base size after the identifier: the flag byte and the timestamp.
    size_t expected = 1 + TOvCmdMsgRxStatus::BASE_SIZE;
    size_t fields = 3;
    const size_t groupFields[6] = {5, 3, 4, 6, 9, 9};
    const char* lastNames[6] = {"EnvironmentVos", "AttitudeRoll", "MagCalFit",
                                "AccLimMaxZ",     "GyroRawZ",     "GyroCompZ"};
    // Groups follow in bit order, so the last line belongs to the highest selected group, or is
    // the timestamp when none is selected.
    std::string last = "Timestamp";
    for (int g = 0; g < 6; ++g) {
      if (flags & (1 << g)) {
        // Bit g selects status field g.
        expected += static_cast<size_t>(TOvCmdMsgRxStatus::GroupSize(EOvCmdStatusField(g)));
        fields += groupFields[g];
        last = lastNames[g];
      }
    }
    ASSERT_EQ(expected, full.Size());
    OvTestLengthRules(&OvRxClass<TOvCmdMsgRxStatus>, full, fields, last);
  }
}

TEST(OvCmdStatus, GroupSizes) {
  // Group byte counts in bit order, matching what AppendGroups writes.
  const int sizes[6] = {14, 6, 7, 12, 18, 36};
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(sizes[g], TOvCmdMsgRxStatus::GroupSize(EOvCmdStatusField(g)));
  }
}

struct TGroupErrorCase {
  // Label shown by SCOPED_TRACE.
  const char* what;
  uint8_t flags;
  size_t cut;  // bytes removed from the end of the complete report
  // Expected error messages, in order.
  std::vector<std::string> texts;
};

TEST(OvCmdStatus, GroupErrorsFromTheFailingGroupOn) {
  // A message comes for the group the report ends in and for each selected group after it, while a
  // short timestamp alone raises none: 0x03 cut by 7 loses all of attitude and the last
  // environment byte, giving both messages.
  const TGroupErrorCase cases[] = {
      {"end inside environment, attitude selected", 0x03, 6 + 1, {"Env Error", "Att Error"}},
      {"end inside attitude", 0x03, 1, {"Att Error"}},
      {"only the timestamp short, environment selected", 0x01, 14 + 1, {"Env Error"}},
      {"timestamp short, no groups", 0x00, 1, {}},
      {"every group after a failure",
       0x3F,
       36 + 18 + 12 + 1,
       {"MAg Error", "Acc Error", "Raw Error", "Comp Error"}},
      {"mag then raw selected", 0x14, 18 + 1, {"MAg Error", "Raw Error"}},
      {"last group short", 0x21, 4, {"Comp Error"}},
      {"complete", 0x3F, 0, {}},
  };
  for (const TGroupErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    TPromptRecorder prompt;
    const TOvTestBytes full = Report(c.flags);
    auto msg = OvTestDecode<TOvCmdMsgRxStatus>(TOvTestBytes().Raw(full.Head(full.Size() - c.cut)),
                                               c.cut ? cdec_BAD_LEN_UNDER : cdec_OK);
    EXPECT_EQ(c.texts, prompt.fTexts);
  }
}

TEST(OvCmdStatus, ShortReportKeepsWhatWasDecoded) {
  TPromptRecorder prompt;
  const TOvTestBytes full = Report(0x03);
  // Ends inside "EnvironmentDepth": supply, temperature and pressure stay, the rest is 0.
  auto msg = OvTestDecode<TOvCmdMsgRxStatus>(TOvTestBytes().Raw(full.Head(1 + 9 + 2 + 2 + 4 + 1)),
                                             cdec_BAD_LEN_UNDER);
  EXPECT_DOUBLE_EQ(12.0, msg->EnvSupply());
  EXPECT_DOUBLE_EQ(-20.0, msg->EnvTemperature());
  EXPECT_DOUBLE_EQ(1.013, msg->EnvPressure());
  EXPECT_EQ(0.0, msg->EnvDepth());
  EXPECT_EQ(0.0, msg->EnvVos());
  EXPECT_EQ(0.0, msg->Attitude().Yaw);
  const std::vector<std::string>& f = msg->GetFields();
  // All 11 lines of the selected groups are still made, with error lines from depth on.
  ASSERT_EQ(11u, f.size());
  EXPECT_EQ("EnvironmentDepth = An error occured reading this value.", f[6]);
  EXPECT_EQ("EnvironmentVos = An error occured reading this value.", f[7]);
  EXPECT_EQ("AttitudeRoll = An error occured reading this value.", f[10]);
  EXPECT_EQ((std::vector<std::string>{"Env Error", "Att Error"}), prompt.fTexts);
}

TEST(OvCmdStatus, RequestSendsTheLowSixBits) {
  TOvCmdMsgTxStatus msg;
  EXPECT_EQ(EOvCmdId::STATUS_STATE, msg.CmdId());
  EXPECT_EQ(OvTestLine(TOvTestBytes(0x10).U8(0), '#'), msg.EncodeStr(false));
  EXPECT_EQ((std::vector<uint8_t>{0x10, 0x00}), msg.Bytes());
  // Bits above the sixth are dropped when sending, and the field line shows 0x3F too, unlike a
  // received report.
  msg.SetOutputFlags(TOvCmdStatusFields::FromBits(0xFF));
  // EncodeStr runs again so Bytes reflects the new flags.
  msg.EncodeStr(false);
  EXPECT_EQ((std::vector<uint8_t>{0x10, 0x3F}), msg.Bytes());
  EXPECT_EQ("OutputFlags = 0x3F (63)", msg.GetFields().back());
  msg.SetOutputFlags({STATUS_FIELD_ATTITUDE, STATUS_FIELD_SENSOR_COMP});
  // 0x02 for attitude and 0x20 for compensated data give 0x22.
  EXPECT_EQ(OvTestLine(TOvTestBytes(0x10).U8(0x22), '#'), msg.EncodeStr(false));
}

TEST(OvCmdStatus, ConfigurationReplies) {
  auto get = OvTestDecode<TOvCmdMsgRxStatusCfgGet>(TOvTestBytes(0x11).U8(0xFF).U8(9), cdec_OK);
  // Flags keep the low six bits, while the field line still shows 0xFF.
  EXPECT_EQ(TOvCmdStatusFields::FromBits(0x3F), get->OutputFlags());
  EXPECT_EQ(9, get->OutputMode());  // stored without a range test
  const std::vector<std::string> expected = {"CmdId = STATUS_CFG_GET (0x11)",
                                             "OutputFlags = 0xFF (255)", "OutputMode = 0x09 (9)"};
  EXPECT_EQ(expected, get->GetFields());
  // Two bytes after the identifier and three field lines, the last one OutputMode.
  OvTestLengthRules(&OvRxClass<TOvCmdMsgRxStatusCfgGet>, TOvTestBytes(0x11).U8(1).U8(2), 3,
                    "OutputMode");

  // Status byte 0 reads as OK.
  auto set = OvTestDecode<TOvCmdMsgRxStatusCfgSet>(TOvTestBytes(0x12).U8(0), cdec_OK);
  EXPECT_EQ(EOvCmdStatus::OK, set->Status());
}

}  // namespace

// The settings record's field table: every field takes part in equality and in the difference
// list, and the settings file reports each value that did not fit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "messages/OvCmdSettings.h"
#include "messages/OvCmdSettingsFields.h"
#include "messages/OvCmdSettingsMsg.h"
#include "support/TestLines.h"

namespace {

namespace fs = std::filesystem;

// A record with some value in every field.
TOvCmdSettings Filled() {
  TOvCmdSettings s;
  // Every field is set to its file default through the table, so a field added to the table is
  // filled with no change here.
  for (const TOvSettingsField& f : OvSettingsFields()) f.Set(s, f.FileDefault);
  // The two addresses get explicit values, and ChangedIn replaces them with different ones.
  s.ComNetMacAddr.SetAddress("00-1A-2B-3C-4D-5E");
  s.ComNetIpAddr.SetAddress("10.0.0.2");
  return s;
}

// The same record with only field `f` changed.
TOvCmdSettings ChangedIn(const TOvSettingsField& f) {
  TOvCmdSettings s = Filled();
  if (f.IsAddress()) {
    // The MAC is set on its member directly, and every other address is reached through the
    // variant that Ref returns.
    if (std::string(f.Key) == "ComNetMacAddr")
      s.ComNetMacAddr.SetAddress("02-00-00-00-00-01");
    else
      std::get<TKvIp4Address*>(f.Ref(s))->SetAddress("192.0.2.7");
  } else if (f.IsBool()) {
    // Booleans flip between 0 and 1.
    f.Set(s, f.Get(s) != 0.0 ? 0.0 : 1.0);
  } else {
    // Other numbers become 1, or 2 when the value is already 1, so the new value always differs
    // from the base and any numeric field can hold it.
    f.Set(s, f.Get(s) == 1.0 ? 2.0 : 1.0);
  }
  return s;
}

TEST(OvCmdSettingsFields, KeysAndWireNamesAreUniqueAndFindable) {
  std::set<std::string> keys;
  std::set<int> positions;
  for (const TOvSettingsField& f : OvSettingsFields()) {
    // insert reports false for a repeated key, so a duplicate fails with its name.
    EXPECT_TRUE(keys.insert(f.Key).second) << f.Key;
    EXPECT_EQ(OvSettingsFieldByKey(f.Key), &f) << f.Key;
    positions.insert(f.WirePos);
  }
  // The lookup matches spelling exactly, so this key, which differs only in the case of its last
  // letter, finds nothing.
  EXPECT_EQ(OvSettingsFieldByKey("XcvrBeaconID"), nullptr);  // exact spelling only
  // The wire positions run without a gap from 0.
  EXPECT_EQ(*positions.begin(), 0);
  // The set holds the distinct positions; a smallest of 0 and a largest of size minus one together
  // mean they fill 0..n-1 without a gap.
  EXPECT_EQ(*positions.rbegin(), static_cast<int>(positions.size()) - 1);
}

// A change in any single field makes the records unequal, is named alone by the difference
// list, survives the wire and the settings file.
TEST(OvCmdSettingsFields, EveryFieldCountsInEqualityDiffWireAndFile) {
  const TOvCmdSettings base = Filled();
  EXPECT_EQ(base, base);
  EXPECT_TRUE(OvCmdSettingsDiff(base, base).empty());
  // The process id in the name keeps parallel runs from sharing one file.
  const fs::path path = fs::temp_directory_path() / ("ov_fields_" + std::to_string(::getpid()));
  for (const TOvSettingsField& f : OvSettingsFields()) {
    SCOPED_TRACE(f.Key);
    const TOvCmdSettings changed = ChangedIn(f);
    EXPECT_NE(base, changed);
    // The difference list must name the changed field and nothing else, so no field is left out of
    // the comparison and none is compared under another field's key.
    EXPECT_EQ(OvCmdSettingsDiff(base, changed), std::vector<std::string>{f.Key});

    TOvCmdMsgTxSettingsSet tx;
    tx.SetSettings(changed);
    tx.EncodeStr(true);
    // Encoding fills Bytes() with the identifier byte followed by the settings block.
    ASSERT_EQ(tx.Bytes().size(), 1u + OV_SETTINGS_WIRE_SIZE);
    TOvCmdMsgRxSettingsGet rx;
    std::vector<uint8_t> bytes = tx.Bytes();
    // Relabelling the SET frame as a GET reply makes the receive decoder read the same payload, so
    // both messages must share one layout.
    bytes[0] = static_cast<uint8_t>(EOvCmdId::SETTINGS_GET);
    ASSERT_EQ(rx.DecodeStr(OvTestLine(bytes)), cdec_OK);
    EXPECT_TRUE(OvCmdSettingsDiff(changed, rx.Settings()).empty());

    // The same record must also come back from the settings file without any issue reported.
    ASSERT_TRUE(changed.ToIniFile(path.string()));
    TOvCmdSettings loaded;
    std::vector<TOvCmdSettingsFileIssue> issues;
    ASSERT_TRUE(loaded.FromIniFile(path.string(), "", &issues));
    EXPECT_TRUE(OvCmdSettingsDiff(changed, loaded).empty());
    EXPECT_TRUE(issues.empty());
  }
  fs::remove(path);
}

TEST(OvCmdSettingsFields, DiffListsKeysInFileOrderAndNeverEqualsNan) {
  TOvCmdSettings sent = Filled(), got = Filled();
  // The changes are made out of key order, but the list comes back in file order.
  got.XcvrPosFltEnable = !sent.XcvrPosFltEnable;  // last key
  got.StatusMode = STATUS_MODE_10Hz;              // first key
  got.AhrsCal.Mag.Field = 3.0f;
  EXPECT_EQ(OvCmdSettingsDiff(sent, got),
            (std::vector<std::string>{"StatusMode", "AhrsCalMagField", "XcvrPosFltEnable"}));
  sent = got;
  // NaN never compares equal, so the field is named even though both records were given the same
  // value.
  sent.EnvSalinity = got.EnvSalinity = std::nan("");
  EXPECT_EQ(OvCmdSettingsDiff(sent, got), std::vector<std::string>{"EnvSalinity"});
}

// What the beacon receives: the record through the wire and back, field for field.
TEST(OvCmdSettingsFields, AsSentIsWhatTheWireCarries) {
  TOvCmdSettings s = Filled();
  // The cases here were chosen so that AsSent changes them and leaves the other fields alone. Yaw
  // 3276.7 and pitch -3276.8 of the attitude come back unchanged while roll 1.25 does not, and
  // HardX keeps its tiny value.
  s.StatusMode = static_cast<EOvCmdStatusMode>(9);
  s.EnvSalinity = 35.25;
  s.EnvVos = 7000.04;  // beyond the 16-bit field: wraps
  s.EnvPressureOffset = -0.0004;
  s.AhrsOffset = {-12.34f, 0.05f, 359.96f};
  s.XcvrAttitude = {3276.7f, -3276.8f, 1.25f};
  s.AhrsCal.Mag.HardX = 1e-30f;
  TOvCmdMsgTxSettingsSet tx;
  tx.SetSettings(s);
  tx.EncodeStr(true);
  std::vector<uint8_t> bytes = tx.Bytes();
  bytes[0] = static_cast<uint8_t>(EOvCmdId::SETTINGS_GET);
  TOvCmdMsgRxSettingsGet rx;
  ASSERT_EQ(rx.DecodeStr(OvTestLine(bytes)), cdec_OK);
  // OvCmdSettingsAsSent gives the record as the beacon will hold it, which must equal the decoded
  // reply field for field.
  const TOvCmdSettings sent = OvCmdSettingsAsSent(s);
  EXPECT_TRUE(OvCmdSettingsDiff(sent, rx.Settings()).empty());
  // These are the fields AsSent altered, in file order.
  EXPECT_EQ(OvCmdSettingsDiff(s, sent),
            (std::vector<std::string>{"StatusMode", "EnvPressureOffset", "EnvSalinity", "EnvVos",
                                      "AhrsOffsetYaw", "AhrsOffsetPitch", "AhrsOffsetRoll",
                                      "XcvrAttitudeRoll"}));
}

class OvCmdSettingsFileIssues : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name give each test its own file.
    fPath = (fs::temp_directory_path() /
             ("ov_file_issues_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".beacon"))
                .string();
  }
  void TearDown() override { fs::remove(fPath); }
  std::vector<TOvCmdSettingsFileIssue> Load(const std::string& lines, TOvCmdSettings& s) {
    // Each load rewrites the whole file with the section header and the given lines, so nothing
    // carries over from an earlier load.
    std::ofstream(fPath, std::ios::binary) << "[BeaconSettings]\n" << lines;
    std::vector<TOvCmdSettingsFileIssue> issues;
    EXPECT_TRUE(s.FromIniFile(fPath, "", &issues));
    return issues;
  }
  std::string fPath;
};

TEST_F(OvCmdSettingsFileIssues, ValuesThatDoNotFitAreNamedWithWhatWasUsed) {
  struct TCase {
    const char* line;
    const char* key;
    const char* text;
    const char* used;
  };
  // Text is the value as read and Used is the value the record holds afterwards. Integers wrap to
  // the field width: 300 in a byte gives 44 (300 - 256), 256 gives 0, 40000 in a signed 16-bit
  // field gives -25536 (40000 - 65536), and -1 as a port gives 65535. StatusFields keeps the low
  // six bits, so 0xFF gives 63.
  const TCase cases[] = {
      {"XcvrBeaconId=99", "XcvrBeaconId", "99", "99"},
      {"XcvrBeaconId=0", "XcvrBeaconId", "0", "0"},
      {"XcvrBeaconId=300", "XcvrBeaconId", "300", "44"},
      {"XcvrBeaconId=seven", "XcvrBeaconId", "seven", "1"},
      {"XcvrPosFltTimeout=256", "XcvrPosFltTimeout", "256", "0"},
      {"AhrsCalGyroOffsetX=40000", "AhrsCalGyroOffsetX", "40000", "-25536"},
      {"ComNetTcpPort=-1", "ComNetTcpPort", "-1", "65535"},
      {"StatusFields=0xFF", "StatusFields", "0xFF", "63"},
      {"StatusMode=9", "StatusMode", "9", "9"},
      {"EnvSalinity=nan", "EnvSalinity", "nan", "0"},
      {"EnvVos=-inf", "EnvVos", "-inf", "1475"},
      {"EnvVos=infinity", "EnvVos", "infinity", "1475"},
      {"EnvVos=1e999", "EnvVos", "1e999", "1475"},
      {"EnvVos=70000", "EnvVos", "70000", "70000"},
      {"EnvSalinity=-1", "EnvSalinity", "-1", "-1"},
      {"EnvPressureOffset=3e6", "EnvPressureOffset", "3e6", "3000000"},
      {"AhrsCalMagHardX=NaN", "AhrsCalMagHardX", "NaN", "0"},
      {"AhrsCalMagSoftY=1e40", "AhrsCalMagSoftY", "1e40", "1"},
      {"AhrsOffsetRoll=4000", "AhrsOffsetRoll", "4000", "4000"},
      {"XcvrAttitudeYaw=abc", "XcvrAttitudeYaw", "abc", "0"},
      {"EnvVosAuto=yes", "EnvVosAuto", "yes", "1"},
      {"ComNetIpAddr=300.1.1.1", "ComNetIpAddr", "300.1.1.1", "44.1.1.1"},
      {"ComNetMacAddr=1a-2b", "ComNetMacAddr", "1a-2b", "1A-2B-00-00-00-00"},
  };
  // Text that does not parse, and numbers that are not finite or that overflow a float, fall back
  // to the file default, such as 1 for the beacon id and 1475 for EnvVos. Values like 99 or 70000
  // are kept as read but still reported.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    TOvCmdSettings s;
    const auto issues = Load(std::string(c.line) + "\n", s);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].Key, c.key);
    EXPECT_EQ(issues[0].Text, c.text);
    EXPECT_EQ(issues[0].Used, c.used);
    // Text formats the field the same way as Used, which confirms the record holds the reported
    // value.
    EXPECT_EQ(OvSettingsFieldByKey(c.key)->Text(s), c.used);  // the record holds what is named
  }
}

// Values the record holds but the wire cannot carry are kept by a load and named before a send.
TEST_F(OvCmdSettingsFileIssues, KeptValuesBeyondTheWireAreNamedAsOutOfRange) {
  TOvCmdSettings s;
  // 1e40 fits in the double, so the load keeps it. The out-of-range list is in key order, not in
  // the order the lines appear.
  Load("EnvVos=1e40\nXcvrBeaconId=99\nAhrsOffsetRoll=4000\nEnvSalinity=35\n", s);
  EXPECT_EQ(s.EnvVos, 1e40);
  EXPECT_EQ(OvCmdSettingsOutOfRange(s),
            (std::vector<std::string>{"EnvVos", "AhrsOffsetRoll", "XcvrBeaconId"}));
  // An empty section reloads every field with its file default.
  Load("", s);
  EXPECT_TRUE(OvCmdSettingsOutOfRange(s).empty());  // the file defaults all fit
  // A NaN placed in the record directly, not through a file, is also named.
  s.AhrsCal.Mag.HardY = std::nanf("");
  EXPECT_EQ(OvCmdSettingsOutOfRange(s), std::vector<std::string>{"AhrsCalMagHardY"});
}

// Every key with every hostile text: the record stays finite and the key is reported; the field
// holds its default, or (a 40-digit number in a double) the number, named as beyond the wire.
TEST_F(OvCmdSettingsFileIssues, HostileTextsInEveryKeyLeaveTheRecordFinite) {
  // Forty nines is finite as a double but too large for any wire field; the empty, blank,
  // non-ASCII, two-number and bare-prefix texts cannot be parsed at all.
  const std::string forty(40, '9');
  const std::vector<std::string> hostile = {
      "nan",   "-nan",   "NAN", "nan(7)",    "inf", "-inf", "Infinity",
      "1e999", "-1e999", forty, "-" + forty, "",    "   ",  "\xd9\xa3\xd9\xa5",
      "1 2",   "0x"};
  for (const TOvSettingsField& f : OvSettingsFields()) {
    // Address fields are left out of this sweep.
    if (f.IsAddress()) continue;
    for (const std::string& text : hostile) {
      SCOPED_TRACE(std::string(f.Key) + "=<" + text + ">");
      TOvCmdSettings s;
      const auto issues = Load(std::string(f.Key) + "=" + text + "\n", s);
      // Every field is checked, not only the one under test, so a bad text must not disturb its
      // neighbours.
      for (const TOvSettingsField& g : OvSettingsFields()) EXPECT_TRUE(std::isfinite(g.Get(s)));
      ASSERT_EQ(issues.size(), 1u);
      EXPECT_EQ(issues[0].Key, f.Key);
      // The default, or a number kept as read that is named as beyond the wire.
      if (f.Get(s) != f.FileDefault) {
        // A field that differs from its default must be the only key named as out of range.
        EXPECT_EQ(OvCmdSettingsOutOfRange(s), std::vector<std::string>{f.Key});
      }
    }
  }
}

TEST_F(OvCmdSettingsFileIssues, ValuesThatFitAreNotReported) {
  TOvCmdSettings s;
  // Each line is accepted without an issue: hex 0x0F, any non-zero number as a Boolean, a comma as
  // the decimal separator, negative zero, a lower-case MAC, spaces around an address, the signed
  // 16-bit minimum, and the fifteen-digit form that 0.95f is written as.
  const auto issues = Load(
      "XcvrBeaconId=0x0F\nEnvVosAuto=2\nEnvVos=1500,5\nEnvPressureOffset=-0\n"
      "ComNetMacAddr=00-1a-2b-3c-4d-5e\nComNetIpAddr= 10.0.0.1 \nAhrsCalAccMinX=-32768\n"
      "EnvSalinity=6553.5\nAhrsCalMagSoftX=0.949999988079071\n",
      s);
  EXPECT_TRUE(issues.empty()) << issues.front().Key;
  EXPECT_EQ(s.XcvrBeaconId, 15);
  EXPECT_EQ(s.EnvVos, 1500.5);
  EXPECT_EQ(s.AhrsCal.Mag.Soft0, 0.95f);
}

TEST_F(OvCmdSettingsFileIssues, SeveralAreListedInKeyOrderAndARereadStartsAfresh) {
  TOvCmdSettings s;
  auto issues = Load("XcvrBeaconId=99\nStatusMode=x\nEnvSalinity=inf\n", s);
  // The issues come in key order, not the order of the lines.
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].Key, "StatusMode");
  EXPECT_EQ(issues[1].Key, "EnvSalinity");
  EXPECT_EQ(issues[2].Key, "XcvrBeaconId");
  // Each load returns only its own issues, so an earlier file's problems never reappear.
  issues = Load("XcvrBeaconId=2\n", s);
  EXPECT_TRUE(issues.empty());
}

}  // namespace

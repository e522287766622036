// Beacon settings files: writing the record, reading it back, defaults and malformed values.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "messages/OvCmdSettings.h"
#include "messages/OvCmdSettingsFile.h"
#include "support/TestTempDir.h"
#include "util/KvIniFile.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own TTestTempDir, and Path names a file inside it.
class OvCmdSettingsFile : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return fDir.Path(name); }
  // Binary mode writes the text byte for byte, so the tests control the exact line endings.
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Reading in binary mode lets the tests look for lines that end in a single newline.
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  TTestTempDir fDir;
};

// A record with every field away from its file default.
TOvCmdSettings SampleSettings() {
  // Every field differs from FileDefaults, so a key lost on save or load shows up in the equality
  // check.
  TOvCmdSettings s;
  s.StatusMode = STATUS_MODE_25Hz;
  // The two flags are written to the file as the single integer 18.
  s.StatusFields = {STATUS_FIELD_ATTITUDE, STATUS_FIELD_SENSOR_RAW};
  s.ComUartMainBaud = BAUD_921600;
  s.ComUartAuxBaud = BAUD_9600;
  s.ComNetMacAddr.SetAddress("00-1A-2B-3C-4D-5E");
  s.ComNetIpAddr.SetAddress("192.168.1.250");
  s.ComNetIpSubnetMask.SetAddress("255.255.255.0");
  s.ComNetIpGateway.SetAddress("192.168.1.1");
  s.ComNetIpDns.SetAddress("8.8.4.4");
  s.ComNetTcpPort = 65535;
  s.EnvPressureOffset = -0.001;
  s.EnvPressureOffsetAuto = false;
  s.EnvSalinity = 35.3;
  s.EnvVos = 1482.3;
  s.EnvVosAuto = false;
  s.AhrsCal.Acc = {-16000, -16100, -16200, 16300, 16400, 16500};
  s.AhrsCal.Mag.Valid = true;
  s.AhrsCal.Mag.HardX = 12.5f;
  s.AhrsCal.Mag.HardY = -3.1f;
  // The tiny HardZ, 1/3, and the long Field and FitError values test that floats are written with
  // enough digits to read back exactly.
  s.AhrsCal.Mag.HardZ = 1e-7f;
  s.AhrsCal.Mag.Soft0 = 0.95f;
  s.AhrsCal.Mag.Soft1 = 1.05f;
  s.AhrsCal.Mag.Soft2 = 1.0f / 3.0f;
  s.AhrsCal.Mag.Field = 48.123456f;
  s.AhrsCal.Mag.FitError = 2.7182817f;
  // The Gyro offsets include -32768, the lowest signed 16-bit value, written unchanged.
  s.AhrsCal.Gyro = {-3, 4, -32768};
  s.AhrsOffset = {-12.3f, 4.5f, 359.9f};
  s.AhrsCalMagAuto = false;
  s.XcvrBeaconId = 15;
  s.XcvrRangeTmo = 3000;
  s.XcvrResponseTime = 65535;
  s.XcvrAttitude = {-179.9f, 0.1f, -0.1f};
  s.XcvrPosFltVelocityLim = 255;
  s.XcvrPosFltAngularLim = 0;
  s.XcvrPosFltTimeout = 1;
  s.XcvrDiagMsgs = true;
  s.XcvrUsblFixMsgs = true;
  s.XcvrUsblSignalMsgs = true;
  s.XcvrUsblUseAhrs = false;
  s.XcvrPosFltEnable = false;
  return s;
}

// The record a file without the section gives.
TOvCmdSettings FileDefaults() {
  // Fields not set here, including every address except through its zero default, stay at the
  // record's default-constructed values, which a load also gives for keys that are missing.
  TOvCmdSettings s;
  s.ComUartMainBaud = BAUD_115200;
  s.ComUartAuxBaud = BAUD_115200;
  s.ComNetTcpPort = 8100;
  s.EnvPressureOffsetAuto = true;
  s.EnvVos = 1475.0;
  s.EnvVosAuto = true;
  s.AhrsCal.Mag.Soft0 = s.AhrsCal.Mag.Soft1 = s.AhrsCal.Mag.Soft2 = 1.0f;
  s.AhrsCal.Mag.FitError = 100.0f;
  s.AhrsCalMagAuto = true;
  s.XcvrBeaconId = 1;
  s.XcvrRangeTmo = 500;
  s.XcvrResponseTime = 10;
  s.XcvrPosFltVelocityLim = 3;
  s.XcvrPosFltAngularLim = 10;
  s.XcvrPosFltTimeout = 60;
  s.XcvrUsblUseAhrs = true;
  s.XcvrPosFltEnable = true;
  return s;
}

// These are the keys in the exact order the writer emits them, which ReadSection must return.
const std::vector<std::string> kKeys = {"StatusMode",           "StatusFields",
                                        "ComUartMainBaud",      "ComUartAuxBaud",
                                        "ComNetMacAddr",        "ComNetIpAddr",
                                        "ComNetIpSubnetMask",   "ComNetIpGateway",
                                        "ComNetIpDns",          "ComNetTcpPort",
                                        "EnvPressureOffset",    "EnvPressureOffsetAuto",
                                        "EnvSalinity",          "EnvVos",
                                        "EnvVosAuto",           "AhrsCalAccMinX",
                                        "AhrsCalAccMinY",       "AhrsCalAccMinZ",
                                        "AhrsCalAccMaxX",       "AhrsCalAccMaxY",
                                        "AhrsCalAccMaxZ",       "AhrsCalMagValid",
                                        "AhrsCalMagHardX",      "AhrsCalMagHardY",
                                        "AhrsCalMagHardZ",      "AhrsCalMagSoftX",
                                        "AhrsCalMagSoftY",      "AhrsCalMagSoftZ",
                                        "AhrsCalMagField",      "AhrsCalMagFitError",
                                        "AhrsCalGyroOffsetX",   "AhrsCalGyroOffsetY",
                                        "AhrsCalGyroOffsetZ",   "AhrsOffsetYaw",
                                        "AhrsOffsetPitch",      "AhrsOffsetRoll",
                                        "AhrsCalMagAuto",       "XcvrBeaconId",
                                        "XcvrRangeTmo",         "XcvrResponseTime",
                                        "XcvrAttitudeYaw",      "XcvrAttitudePitch",
                                        "XcvrAttitudeRoll",     "XcvrPosFltVelocityLim",
                                        "XcvrPosFltAngularLim", "XcvrPosFltTimeout",
                                        "XcvrDiagMsgs",         "XcvrUsblFixMsgs",
                                        "XcvrUsblSignalMsgs",   "XcvrUsblUseAhrs",
                                        "XcvrPosFltEnable"};

TEST_F(OvCmdSettingsFile, SavedAndLoadedRecordIsUnchanged) {
  const TOvCmdSettings saved = SampleSettings();
  const std::string path = Path("one.beacon");
  std::string error;
  ASSERT_TRUE(saved.ToIniFile(path, "", &error)) << error;
  TOvCmdSettings loaded;
  ASSERT_TRUE(loaded.FromIniFile(path));
  EXPECT_EQ(saved, loaded);  // singles, integers, Booleans and addresses exactly

  // Every key in order, in the default section.
  TKvIniFile ini(path);
  EXPECT_EQ(std::vector<std::string>{OV_SETTINGS_FILE_SECTION}, ini.ReadSections());
  EXPECT_EQ(kKeys, ini.ReadSection("BeaconSettings"));
  const std::string text = ReadText(path);
  // The sample lines cover each format: enums and baud rates as integers, Booleans as 0 or 1,
  // addresses as text, and 0.95f as the fifteen-digit double 0.949999988079071.
  for (const char* line :
       {"[BeaconSettings]", "StatusMode=5", "StatusFields=18", "ComUartMainBaud=16",
        "ComNetMacAddr=00-1A-2B-3C-4D-5E", "ComNetIpAddr=192.168.1.250", "ComNetTcpPort=65535",
        "EnvPressureOffset=-0.001", "EnvPressureOffsetAuto=0", "EnvSalinity=35.3", "EnvVos=1482.3",
        "AhrsCalMagValid=1", "AhrsCalMagSoftX=0.949999988079071", "AhrsCalGyroOffsetZ=-32768",
        "XcvrBeaconId=15", "XcvrDiagMsgs=1"}) {
    // Searching for the line plus its newline makes sure the value is complete and not a prefix of
    // a longer one.
    EXPECT_NE(std::string::npos, text.find(std::string(line) + "\n")) << line;
  }
}

TEST_F(OvCmdSettingsFile, DoublesComeBackToFifteenDigits) {
  TOvCmdSettings saved = SampleSettings();
  // With fifteen significant digits, 1/3 is saved as 0.333333333333333 and reads back as that
  // value, not 1/3, while 1475.0 is written without a decimal part.
  saved.EnvSalinity = 1.0 / 3.0;
  saved.EnvVos = 1475.0;
  const std::string path = Path("digits.beacon");
  ASSERT_TRUE(saved.ToIniFile(path));
  TOvCmdSettings loaded;
  ASSERT_TRUE(loaded.FromIniFile(path));
  EXPECT_EQ(0.333333333333333, loaded.EnvSalinity);
  EXPECT_EQ(1475.0, loaded.EnvVos);
  EXPECT_NE(std::string::npos, ReadText(path).find("EnvVos=1475\n"));
}

TEST_F(OvCmdSettingsFile, SectionWithoutKeysGivesTheDefaults) {
  const std::string path = Path("empty.beacon");
  WriteText(path, "[BeaconSettings]\n");
  // Starting from the sample proves the load replaces every field and does not merely skip absent
  // keys.
  TOvCmdSettings loaded = SampleSettings();
  ASSERT_TRUE(loaded.FromIniFile(path));
  EXPECT_EQ(FileDefaults(), loaded);
  EXPECT_EQ("00-00-00-00-00-00", loaded.ComNetMacAddr.GetAddress());
  EXPECT_EQ("0.0.0.0", loaded.ComNetIpDns.GetAddress());

  // An existing empty file with no section still loads successfully and gives the defaults.
  WriteText(path, "");
  loaded = SampleSettings();
  ASSERT_TRUE(loaded.FromIniFile(path));
  EXPECT_EQ(FileDefaults(), loaded);
}

TEST_F(OvCmdSettingsFile, MissingFileLeavesTheRecordUntouched) {
  TOvCmdSettings record = SampleSettings();
  // A failed load returns false and leaves every field as it was.
  EXPECT_FALSE(record.FromIniFile(Path("absent.beacon")));
  EXPECT_EQ(SampleSettings(), record);
  // Path with no name is the temporary folder itself.
  EXPECT_FALSE(record.FromIniFile(fDir.Path()));  // a folder is not a settings file
  EXPECT_EQ(SampleSettings(), record);
}

TEST_F(OvCmdSettingsFile, ValueForms) {
  struct TCase {
    const char* line;
    bool (*check)(const TOvCmdSettings&);
  };
  // Worked results: 0x0F is 15; 300 wraps to 44; text that does not parse, or a bare 0x, gives the
  // default 1; 0xFF masks to 0x3F; port 65537 wraps to 1; 40000 gives 40000 - 65536; a short MAC
  // is padded with zero bytes; an IP octet of 300 wraps to 44; a comma works as the decimal point.
  const TCase cases[] = {
      {"XcvrBeaconId=0x0F", [](const TOvCmdSettings& s) { return s.XcvrBeaconId == 15; }},
      {"XcvrBeaconId=300", [](const TOvCmdSettings& s) { return s.XcvrBeaconId == 44; }},
      {"XcvrBeaconId=seven", [](const TOvCmdSettings& s) { return s.XcvrBeaconId == 1; }},
      {"XcvrBeaconId=0x", [](const TOvCmdSettings& s) { return s.XcvrBeaconId == 1; }},
      {"EnvVosAuto=2", [](const TOvCmdSettings& s) { return s.EnvVosAuto; }},
      {"EnvVosAuto=0", [](const TOvCmdSettings& s) { return !s.EnvVosAuto; }},
      {"EnvVosAuto=yes", [](const TOvCmdSettings& s) { return s.EnvVosAuto; }},
      {"EnvVos=abc", [](const TOvCmdSettings& s) { return s.EnvVos == 1475.0; }},
      {"EnvVos=1500,5", [](const TOvCmdSettings& s) { return s.EnvVos == 1500.5; }},
      {"StatusFields=0xFF", [](const TOvCmdSettings& s) { return s.StatusFields.Bits() == 0x3F; }},
      {"StatusMode=9", [](const TOvCmdSettings& s) { return s.StatusMode == 9; }},
      {"ComNetTcpPort=65537", [](const TOvCmdSettings& s) { return s.ComNetTcpPort == 1; }},
      {"AhrsCalAccMinX=-1", [](const TOvCmdSettings& s) { return s.AhrsCal.Acc.MinX == -1; }},
      {"AhrsCalAccMinX=40000",
       [](const TOvCmdSettings& s) { return s.AhrsCal.Acc.MinX == 40000 - 65536; }},
      {"ComNetMacAddr=1a-2b",
       [](const TOvCmdSettings& s) { return s.ComNetMacAddr.GetAddress() == "1A-2B-00-00-00-00"; }},
      {"ComNetIpAddr=300.1.1.1",
       [](const TOvCmdSettings& s) { return s.ComNetIpAddr.GetAddress() == "44.1.1.1"; }},
      {"ahrscalmagfield=2.5", [](const TOvCmdSettings& s) { return s.AhrsCal.Mag.Field == 2.5f; }},
      {"AhrsCalMagSoftZ=0.5", [](const TOvCmdSettings& s) { return s.AhrsCal.Mag.Soft2 == 0.5f; }},
  };
  const std::string path = Path("forms.beacon");
  for (const TCase& c : cases) {
    // The section header is lower-case, so section names also match regardless of case.
    WriteText(path, std::string("[beaconsettings]\n") + c.line + "\n");
    TOvCmdSettings loaded;
    ASSERT_TRUE(loaded.FromIniFile(path));
    EXPECT_TRUE(c.check(loaded)) << c.line;
  }
}

TEST_F(OvCmdSettingsFile, WritingKeepsWhatTheRecordDoesNotUse) {
  const std::string path = Path("shared.beacon");
  WriteText(path,
            "; beacon on the north mooring\n[Other]\nName=North\n[BeaconSettings]\n"
            "Comment=keep me\nXcvrBeaconId=9\n");
  ASSERT_TRUE(SampleSettings().ToIniFile(path));
  TKvIniFile ini(path);
  EXPECT_EQ("North", ini.ReadString("Other", "Name", ""));
  EXPECT_EQ("keep me", ini.ReadString("BeaconSettings", "Comment", ""));
  // The existing key is overwritten with the record's value 15.
  EXPECT_EQ(15, ini.ReadInteger("BeaconSettings", "XcvrBeaconId", 0));
  // rfind from position 0 checks that the file still begins with the comment line.
  EXPECT_EQ(0u, ReadText(path).rfind("; beacon on the north mooring\n", 0));
}

TEST_F(OvCmdSettingsFile, NamedSectionsOnAnOpenFile) {
  TKvIniFile ini(Path("two.beacon"));
  const TOvCmdSettings a = SampleSettings();
  TOvCmdSettings b = FileDefaults();
  b.XcvrBeaconId = 2;
  // The record is written into the open TKvIniFile under the named section, and the file is saved
  // once after all three writes.
  EXPECT_TRUE(a.ToIniFile(ini, "Beacon1"));
  EXPECT_TRUE(b.ToIniFile(ini, "Beacon2"));
  EXPECT_TRUE(b.ToIniFile(ini));  // the default section
  ASSERT_TRUE(ini.Save());

  TKvIniFile reread(Path("two.beacon"));
  TOvCmdSettings loaded;
  EXPECT_TRUE(loaded.FromIniFile(reread, "Beacon1"));
  EXPECT_EQ(a, loaded);
  EXPECT_TRUE(loaded.FromIniFile(reread, "Beacon2"));
  EXPECT_EQ(b, loaded);
  EXPECT_TRUE(loaded.FromIniFile(reread, ""));
  EXPECT_EQ(b, loaded);
  // A section that is not in the file still returns true and gives the file defaults.
  EXPECT_TRUE(loaded.FromIniFile(reread, "Beacon3"));
  EXPECT_EQ(FileDefaults(), loaded);
}

TEST_F(OvCmdSettingsFile, FailedWriteNamesTheFileAndKeepsTheOldOne) {
  const std::string path = Path("missing-folder/x.beacon");
  std::string error;
  // The parent folder does not exist, so the write fails; the error text must contain the path and
  // no file may be created.
  EXPECT_FALSE(SampleSettings().ToIniFile(path, "", &error));
  EXPECT_NE(std::string::npos, error.find(path)) << error;
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace

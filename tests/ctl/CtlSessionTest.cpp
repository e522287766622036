// orvane-ctl's commands run in-process on the virtual beacon "SIM", and on an in-memory port
// for the failures a beacon cannot be made to show: silence and a port that vanishes.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

#include "CtlTestSupport.h"
#include "OvCtlSession.h"
#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "messages/OvCmdSettingsFile.h"
#include "sim/OvSimSettings.h"
#include "sim/port/OvSimPort.h"
#include "support/TestTempDir.h"
#include "util/KvIniFile.h"

namespace {

// getline drops the empty piece after a final newline, so "a\nb\n" gives two lines; the tests
// count printed results this way.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test starts from a fresh simulator and has a "FAKE" port name that builds an in-memory
// port. It also gets its own temp folder for the tool's ini file.
class CtlSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting first keeps settings changed by an earlier test from leaking into this one.
    ResetSim();
    TOvComPortRegistry::RegisterName(
        "FAKE", [] { return std::unique_ptr<TOvComPort>(new TOvComPortFake()); });
  }
  // The registry outlives the fixture, so the name is removed here to leave no factory behind.
  void TearDown() override { TOvComPortRegistry::Unregister("FAKE"); }

  // A quiet beacon just powered up: no requests of the remote beacons in the way.
  static void ResetSim() {
    TOvSimConfig config;
    config.RemoteTrafficInterval = 0;
    OvSimPortReset(config);
  }
  std::string Path(const char* name) const { return fDir.Path(name); }
  TCtlRun Run(std::vector<std::string> args,
              const std::function<void(TOvCtlSession&)>& during = nullptr) {
    // Every run reads tool settings from this test's folder; RunCtl uses it only when the
    // arguments name no ini file.
    return RunCtl(args, Path("orvanetools.ini"), during);
  }
  // Writes the beacon's settings into a file, with some keys changed.
  std::string SettingsFile(const std::vector<std::pair<std::string, std::string>>& changes,
                           const char* name = "edited.beacon") {
    const std::string file = Path(name);
    // The file starts as a copy of what the beacon holds now, so only the listed keys differ from
    // it.
    EXPECT_EQ(Run({"--port", "SIM", "settings", "get", file}).Code, 0);
    TKvIniFile ini(file);
    for (const auto& [key, value] : changes) ini.WriteString(OV_SETTINGS_FILE_SECTION, key, value);
    EXPECT_TRUE(ini.Save());
    return file;
  }
  // Reads the simulated beacon's live settings directly, not through the tool, to check what a
  // command really changed.
  const TOvCmdSettings& SimSettings() const { return OvSimPortBeacon()->Settings(); }

  TTestTempDir fDir;
};

// The text line is checked by prefix only, since it ends with the uptime, which grows between
// runs; the JSON form must be exactly one line.
TEST_F(CtlSessionTest, InfoPrintsTheIdentityAsALineOrAsJson) {
  const TCtlRun text = Run({"--port", "SIM", "info"});
  EXPECT_EQ(text.Code, 0) << text.Err;
  // rfind(x, 0) == 0 is a starts-with test, because rfind from position 0 can only match there.
  EXPECT_EQ(text.Out.rfind("serial 123401, hardware 795 rev 3, boot 1012 v1.4.21, app 1013 "
                           "v2.3.107, uptime ",
                           0),
            0u)
      << text.Out;
  const TCtlRun json = Run({"--port", "SIM", "--json", "info"});
  ASSERT_EQ(Lines(json.Out).size(), 1u) << json.Out;
  EXPECT_TRUE(Contains(json.Out, R"({"CmdId":"SYS_INFO",)")) << json.Out;
  EXPECT_TRUE(Contains(json.Out, R"("HardwareSerialNumber":123401,)")) << json.Out;
  EXPECT_TRUE(Contains(json.Out, R"("AppValid":true,)")) << json.Out;
}

// Without a path, get prints key=value lines; with a path it writes a settings file. Reading that
// file back must equal the beacon's settings exactly.
TEST_F(CtlSessionTest, SettingsGetPrintsTheFileKeysOrWritesAFileThatReadsBackTheSame) {
  const TCtlRun text = Run({"--port", "SIM", "settings", "get"});
  EXPECT_EQ(text.Code, 0) << text.Err;
  // The newlines on both sides make the whole line match, so a longer key or a value such as 5000
  // cannot pass by accident.
  EXPECT_TRUE(Contains(text.Out, "\nXcvrRangeTmo=500\n")) << text.Out;
  EXPECT_TRUE(Contains(text.Out, "\nComNetIpAddr=192.168.1.250\n")) << text.Out;
  const TCtlRun json = Run({"--port", "SIM", "--json", "settings", "get"});
  EXPECT_EQ(Lines(json.Out).size(), 1u);
  EXPECT_TRUE(Contains(json.Out, R"("XcvrRangeTmo":500)")) << json.Out;
  EXPECT_TRUE(Contains(json.Out, R"("ComNetIpAddr":"192.168.1.250")")) << json.Out;

  const std::string file = Path("beacon1.beacon");
  EXPECT_EQ(Run({"--port", "SIM", "settings", "get", file}).Code, 0);
  TOvCmdSettings read;
  ASSERT_TRUE(read.FromIniFile(file));
  EXPECT_EQ(read, SimSettings());
}

TEST_F(CtlSessionTest, SettingsApplyWritesSavesAndVerifies) {
  const std::string file = SettingsFile({{"XcvrRangeTmo", "1234"}, {"XcvrResponseTime", "20"}});
  const TCtlRun run = Run({"--port", "SIM", "settings", "apply", file});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "settings applied and saved\n");
  EXPECT_EQ(SimSettings().XcvrRangeTmo, 1234);
  EXPECT_EQ(SimSettings().XcvrResponseTime, 20);
  // Saved: a power cycle's load brings the values back.
  const TCtlRun load = Run({"--port", "SIM", "--json", "settings", "apply", file, "--no-save"});
  EXPECT_EQ(load.Code, 0) << load.Err;
  EXPECT_EQ(load.Out,
            "{\"File\":\"" + file + "\",\"Applied\":true,\"Saved\":false,\"NotTaken\":[]}\n");
}

// The beacon reads 5000 back as 3000. The command still applies and saves the rest, but exits 1
// and names the key on stdout, in NotTaken and on stderr with both values.
TEST_F(CtlSessionTest, SettingsApplyNamesAValueTheBeaconClamped) {
  const std::string file = SettingsFile({{"XcvrRangeTmo", "5000"}, {"XcvrResponseTime", "30"}});
  const TCtlRun run = Run({"--port", "SIM", "settings", "apply", file});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "settings applied and saved; not taken: XcvrRangeTmo\n");
  EXPECT_TRUE(Contains(run.Err, "the beacon did not take XcvrRangeTmo: sent 5000, read back 3000"))
      << run.Err;
  // The rest of the file was taken.
  EXPECT_EQ(SimSettings().XcvrResponseTime, 30);
  const TCtlRun json = Run({"--port", "SIM", "--json", "settings", "apply", file, "--no-save"});
  EXPECT_EQ(json.Code, 1);
  EXPECT_TRUE(Contains(json.Out, R"("NotTaken":["XcvrRangeTmo"])")) << json.Out;
}

// A value the beacon rejects outright makes the whole SETTINGS_SET fail with CMD_PARAM_INVALID.
// Nothing is saved, and even the acceptable XcvrRangeTmo change is absent, since the settings
// equal those from before.
TEST_F(CtlSessionTest, SettingsTheBeaconRefusesAreReportedAndNotSaved) {
  const TOvCmdSettings before = SimSettings();
  const std::string file = SettingsFile({{"ComUartMainBaud", "17"}, {"XcvrRangeTmo", "999"}});
  const TCtlRun run = Run({"--port", "SIM", "settings", "apply", file});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "SETTINGS_SET Status=CMD_PARAM_INVALID\n");
  EXPECT_TRUE(Contains(run.Err, "An error occured while attemping apply the setting changes"))
      << run.Err;
  EXPECT_EQ(SimSettings(), before);
}

// Every case is caught before the beacon is written. A value that does not fit its field exits
// with 1; a missing file or an INI without the settings section exits with 2. Each case prints
// nothing on stdout and leaves the beacon's settings unchanged.
TEST_F(CtlSessionTest, ASettingsFileThatCannotBeAppliedStopsBeforeTheBeaconIsTouched) {
  const TOvCmdSettings before = SimSettings();
  const std::string noSection = Path("other.ini");
  {
    TKvIniFile ini(noSection);
    ini.WriteString("Communications", "Port", "SIM");
    ASSERT_TRUE(ini.Save());
  }
  // The case files are built here, after `before` was taken; their settings get runs only read
  // from the beacon.
  const struct {
    const char* What;
    std::string File;
    int Code;
    const char* Err;
  } cases[] = {
      {"a value beyond its field", SettingsFile({{"XcvrBeaconId", "300"}}, "id.beacon"), 1,
       "XcvrBeaconId=300 does not fit"},
      {"a value that is no number", SettingsFile({{"EnvVos", "fast"}}, "vos.beacon"), 1,
       "EnvVos=fast does not fit"},
      {"no such file", Path("missing.beacon"), 2, "does not exist"},
      {"another kind of INI file", noSection, 2, "no [BeaconSettings] section"},
  };
  for (const auto& c : cases) {
    const TCtlRun run = Run({"--port", "SIM", "settings", "apply", c.File});
    EXPECT_EQ(run.Code, c.Code) << c.What;
    EXPECT_TRUE(Contains(run.Err, c.Err)) << c.What << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.What;
    EXPECT_EQ(SimSettings(), before) << c.What;
  }
}

// 777 is applied without saving; reset --yes must then bring XcvrRangeTmo back to 500, the value
// the fresh simulator reports in the settings get case.
TEST_F(CtlSessionTest, SettingsResetRestoresTheFactorySettings) {
  const std::string file = SettingsFile({{"XcvrRangeTmo", "777"}});
  ASSERT_EQ(Run({"--port", "SIM", "settings", "apply", file, "--no-save"}).Code, 0);
  const TCtlRun run = Run({"--port", "SIM", "settings", "reset", "--yes"});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "settings reset to the factory defaults\n");
  EXPECT_EQ(SimSettings().XcvrRangeTmo, 500);
}

// Without --groups the command prints reports the beacon sends on its own, with OutputFlags 63.
// With --groups env,att it asks for reports itself, and each one has OutputFlags 3 and no
// MagCalBuf field.
TEST_F(CtlSessionTest, StatusPrintsReportsAsTheyComeOrAsksForThem) {
  const TCtlRun automatic = Run({"--port", "SIM", "status", "--count", "2"});
  EXPECT_EQ(automatic.Code, 0) << automatic.Err;
  ASSERT_EQ(Lines(automatic.Out).size(), 2u) << automatic.Out;
  for (const std::string& line : Lines(automatic.Out))
    EXPECT_EQ(line.rfind("STATUS_STATE OutputFlags=63 Timestamp=", 0), 0u) << line;

  // Asked for: only the groups named, at the interval given.
  const TCtlRun asked = Run({"--port", "SIM", "--json", "status", "--groups", "env,att", "--count",
                             "3", "--interval", "0"});
  EXPECT_EQ(asked.Code, 0) << asked.Err;
  ASSERT_EQ(Lines(asked.Out).size(), 3u) << asked.Out;
  for (const std::string& line : Lines(asked.Out)) {
    EXPECT_EQ(line.rfind(R"({"CmdId":"STATUS_STATE","OutputFlags":3,)", 0), 0u) << line;
    EXPECT_FALSE(Contains(line, "MagCalBuf")) << line;
  }
}

TEST_F(CtlSessionTest, PingAndEchoPrintOneLinePerReply) {
  const TCtlRun ping = Run({"--port", "SIM", "ping", "3", "--count", "2", "--interval", "0"});
  EXPECT_EQ(ping.Code, 0) << ping.Err;
  // Only the shape of each reply is matched, not its values: range, three signed position figures
  // and a negative RSSI.
  const std::regex fix(R"(beacon 3: range [0-9.]+ m, position E -?[0-9.]+ N -?[0-9.]+ D )"
                       R"(-?[0-9.]+ m, RSSI -[0-9.]+ dB)");
  ASSERT_EQ(Lines(ping.Out).size(), 2u) << ping.Out;
  for (const std::string& line : Lines(ping.Out)) EXPECT_TRUE(std::regex_match(line, fix)) << line;

  const TCtlRun echo = Run({"--port", "SIM", "echo", "2", "hello"});
  EXPECT_EQ(echo.Code, 0) << echo.Err;
  EXPECT_TRUE(Contains(echo.Out, ", payload 'hello'\n")) << echo.Out;

  // A beacon that is not in the water: its error, and status 1.
  const TCtlRun missing = Run({"--port", "SIM", "--json", "ping", "9"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_EQ(missing.Out,
            "{\"CmdId\":\"PING_ERROR\",\"Status\":\"XCVR_RESPONSE_TIMEOUT\",\"BeaconId\":"
            "\"BEACON_9\"}\n");
}

// Each row runs one dat command and checks its printed lines by prefix. The queue rows run in
// order and depend on each other: after "abc", status reports 3 bytes, and after clear it reports
// 0. A two-way send prints the beacon's DAT_RECEIVE reply as a second line; one-way and broadcast
// sends print one line.
TEST_F(CtlSessionTest, DatPacketsAndTheQueue) {
  const struct {
    std::vector<std::string> Args;
    std::vector<std::string> Starts;  // of the lines printed
  } cases[] = {
      {{"dat", "send", "3", "hi"}, {"DAT_SEND Status=OK BeaconId=BEACON_3", "DAT_RECEIVE "}},
      {{"dat", "send", "3", "hi", "--type", "one-way"}, {"DAT_SEND Status=OK"}},
      {{"dat", "send", "0", "all"}, {"DAT_SEND Status=OK BeaconId=ALL_BEACONS"}},
      {{"dat", "queue", "set", "0", "abc"}, {"DAT_QUEUE_SET Status=OK"}},
      {{"dat", "queue", "status"}, {"DAT_QUEUE_STATUS PacketLen=3"}},
      // One byte per character, as the data page sends it.
      {{"dat", "queue", "set", "0", "\xC3\xA9t\xC3\xA9"}, {"DAT_QUEUE_SET Status=OK"}},
      {{"dat", "queue", "status"}, {"DAT_QUEUE_STATUS PacketLen=3"}},
      {{"dat", "queue", "clear"}, {"DAT_QUEUE_CLR Status=OK"}},
      {{"dat", "queue", "status"}, {"DAT_QUEUE_STATUS PacketLen=0"}},
  };
  for (const auto& c : cases) {
    // A transceiver still sending the last packet would refuse the next one as busy.
    if (c.Args[1] == "send") ResetSim();
    // The port option is put in front of every row, so the rows list only the command.
    std::vector<std::string> args = {"--port", "SIM"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TCtlRun run = Run(args);
    EXPECT_EQ(run.Code, 0) << run.Err;
    const auto lines = Lines(run.Out);
    // ASSERT ends the test on a count mismatch before Starts is indexed past its end.
    ASSERT_EQ(lines.size(), c.Starts.size()) << run.Out;
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(c.Starts[i], 0), 0u) << lines[i];
  }
}

// pres-calc is followed by a SETTINGS_SAVE so the result is stored, while mag-reset prints only
// its CAL_ACTION reply.
TEST_F(CtlSessionTest, CalibrationActionsAreStoredWhereTheWindowStoresThem) {
  const TCtlRun calc = Run({"--port", "SIM", "cal", "pres-calc"});
  EXPECT_EQ(calc.Code, 0) << calc.Err;
  EXPECT_EQ(calc.Out, "CAL_ACTION Status=OK\nSETTINGS_SAVE Status=OK\n");
  const TCtlRun reset = Run({"--port", "SIM", "cal", "mag-reset"});
  EXPECT_EQ(reset.Code, 0) << reset.Err;
  EXPECT_EQ(reset.Out, "CAL_ACTION Status=OK\n");
}

TEST_F(CtlSessionTest, MonitorPrintsEveryMessageReceived) {
  // Connecting asks for the identity and the settings, so their replies are the first two of the
  // four messages the count lets through.
  const TCtlRun run = Run({"--port", "SIM", "monitor", "--count", "4"});
  EXPECT_EQ(run.Code, 0) << run.Err;
  const auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 4u) << run.Out;
  // The replies to what the connection asks for, then the reports.
  EXPECT_EQ(lines[0].rfind("SYS_INFO Uptime=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("SETTINGS_GET StatusFlags=1 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("STATUS_STATE ", 0), 0u) << lines[2];
}

// The replay port reads a capture file instead of a device. Without --count the monitor ends when
// the file does, so stdout holds exactly its one valid message.
TEST_F(CtlSessionTest, MonitorOfAReplayEndsWithTheFile) {
  const std::string port = "replay:" OV_TEST_DATA_DIR "/decode_capture_file.orvcap?speed=max";
  const TCtlRun run = Run({"--port", port, "--json", "monitor"});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "{\"CmdId\":\"SYS_ALIVE\",\"Uptime\":3600}\n");
  // The damaged lines of the file are reported, not printed as results.
  EXPECT_TRUE(Contains(run.Err, "line 6 is damaged")) << run.Err;
}

// The stored port is used when none is given. An explicit --port overrides it and fails with 3
// because that device does not exist. The stored value is still SIM afterwards.
TEST_F(CtlSessionTest, ThePortStoredByOrvaneToolsIsUsedUnlessOneIsGiven) {
  {
    TKvIniFile ini(Path("orvanetools.ini"));
    ini.WriteString("Communications", "Port", "SIM");
    ASSERT_TRUE(ini.Save());
  }
  EXPECT_EQ(Run({"info"}).Code, 0);
  EXPECT_EQ(Run({"--port", "/dev/no-such-tty", "info"}).Code, 3);
  // The tool never writes the settings file of the window.
  TKvIniFile ini(Path("orvanetools.ini"));
  EXPECT_EQ(ini.ReadString("Communications", "Port", ""), "SIM");
}

// Port problems end with 3: none configured, a device that is absent, or a port lost while
// running. A port that stays silent past --timeout ends with 4.
TEST_F(CtlSessionTest, PortFailuresEndWithTheirStatus) {
  // No port at all: none given, none stored.
  const TCtlRun none = Run({"info"});
  EXPECT_EQ(none.Code, 3);
  EXPECT_TRUE(Contains(none.Err, "use --port")) << none.Err;
  const TCtlRun absent = Run({"--port", "/dev/no-such-tty", "info"});
  EXPECT_EQ(absent.Code, 3);
  EXPECT_TRUE(Contains(absent.Err, "The serial port \"/dev/no-such-tty\" is not available"))
      << absent.Err;
  // A port nobody answers on.
  const TCtlRun silent = Run({"--port", "FAKE", "--timeout", "0.2", "info"});
  EXPECT_EQ(silent.Code, 4);
  EXPECT_TRUE(Contains(silent.Err, "no reply within 0.2 s (waiting for the beacon's identity"))
      << silent.Err;
  // A device that vanishes while the command runs.
  const TCtlRun lost = Run({"--port", "FAKE", "monitor"}, [](TOvCtlSession& s) {
    auto* fake = dynamic_cast<TOvComPortFake*>(s.App()->ComPort()->Backend());
    ASSERT_NE(fake, nullptr);
    fake->Fail("device unplugged");
  });
  EXPECT_EQ(lost.Code, 3);
  EXPECT_TRUE(Contains(lost.Err, "device unplugged")) << lost.Err;
}

// Signal 15 must end the run with 128 + 15, the status a shell gives a process ended by that
// signal, and the port must be closed.
TEST_F(CtlSessionTest, AnInterruptClosesThePortAndEndsWithTheSignalsStatus) {
  bool closed = false;
  const TCtlRun run = Run({"--port", "FAKE", "monitor"}, [&](TOvCtlSession& s) {
    auto* fake = dynamic_cast<TOvComPortFake*>(s.App()->ComPort()->Backend());
    ASSERT_NE(fake, nullptr);
    s.Interrupt(15);
    // Closed once the interrupt has returned to the event loop, not from inside it.
    EXPECT_TRUE(fake->Connected());
    // Polls until the fake reports disconnected or the wait gives up; `closed` records which of
    // the two happened.
    closed = OvWaitFor([&] { return !fake->Connected(); }, 5000);
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(run.Code, 128 + 15);
}

}  // namespace

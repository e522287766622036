// The virtual beacon reached the ways the program reaches a beacon: the in-process port "SIM"
// and orvane-beacon-sim on a pseudo-terminal through the system's serial port. The application
// object connects, reads the beacon's identity and settings, and writes settings back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <memory>

#include "core/OvApp.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvNavigator.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdMsgSys.h"
#include "nav/OvNmeaFormat.h"
#include "sim/port/OvSimPort.h"
#include "support/TestApp.h"
#include "support/TestWait.h"
#include "util/KvPrompt.h"

namespace {

// A quiet beacon: no requests of the remote beacons in the way.
TOvSimConfig QuietConfig() {
  TOvSimConfig config;
  config.RemoteTrafficInterval = 0;
  return config;
}

// The application harness with a journal that is kept.
class SimAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every SetUp resets the port with the quiet configuration before registering it and before
    // the application exists.
    OvSimPortReset(QuietConfig());
    ASSERT_TRUE(OvRegisterSimPort());
    fHarness.Create(std::string());
    fApp = &fHarness.App();
    fApp->SetOnJournalAdd([this](TOvJournalType type, const std::vector<std::string>& msgs) {
      // Only the first message of each journal entry is kept, or an empty string when there is
      // none; Count matches captions against it.
      fJournal.push_back({type, msgs.empty() ? std::string() : msgs.front()});
    });
  }
  void TearDown() override {
    // Cleared before the harness is destroyed, since the application fApp points to goes with it.
    fApp = nullptr;
    fHarness.Destroy();
  }

  void ConnectTo(const std::string& port) {
    fApp->Settings()->SerialPort().SetPortName(port);
    fApp->CommsConnect();
    // The port must be open as soon as CommsConnect returns; BeaconValid is then awaited for up to
    // 5 s, with the port name in any failure message.
    ASSERT_TRUE(fApp->ComPort()->Connected()) << port;
    ASSERT_TRUE(OvWaitFor([this] { return fApp->BeaconValid(); }, 5000)) << port;
  }

  size_t Count(TOvJournalType type, const std::string& caption = std::string()) const {
    size_t n = 0;
    // An empty caption matches every entry of the type.
    for (const auto& e : fJournal) n += e.first == type && (caption.empty() || e.second == caption);
    return n;
  }

  // Changes one setting through the application object and waits for the re-read.
  void WriteRangeTimeout(uint16_t value) {
    TOvCmdSettings s = fApp->BeaconSettings();
    s.XcvrRangeTmo = value;
    fApp->SetBeaconSettings(s);
    // A successful write is followed by a re-read of the settings.
    const size_t reads = Count(JRNL_RX, "Received SETTINGS_GET command");
    // The count is taken before the write, so only a read that follows it ends the wait.
    fApp->CmdMsgTxSettingsSet();
    ASSERT_TRUE(
        OvWaitFor([&] { return Count(JRNL_RX, "Received SETTINGS_GET command") > reads; }, 5000));
    EXPECT_EQ(fApp->BeaconSettings().XcvrRangeTmo, value);
    // Counted over the whole journal, so this holds only while a test writes settings once.
    EXPECT_EQ(Count(JRNL_RX, "Received SETTINGS_SET command"), 1u);
    ASSERT_TRUE(OvWaitFor([&] { return !fHarness.Boxes.empty(); }));
    // The last box shown must be the application's success notice.
    EXPECT_EQ(fHarness.Boxes.back(),
              "Info|Setting changed have been sucessfully applied to the beacon.");
  }

  TOvTestApp fHarness{false};
  TOvApp* fApp = nullptr;
  std::vector<std::pair<TOvJournalType, std::string>> fJournal;
};

}  // namespace

TEST(SimPort, TheNameSimIsListedAndOpensTheVirtualBeacon) {
  OvSimPortReset(QuietConfig());
  ASSERT_TRUE(OvRegisterSimPort());
  const auto names = TOvComPortRegistry::ListedNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "SIM"), names.end());
  // The registry lists SIM but is asked for sim, so the lookup is expected to ignore case.
  std::unique_ptr<TOvComPort> port = TOvComPortRegistry::CreatePort("sim");
  ASSERT_NE(dynamic_cast<TOvSimPort*>(port.get()), nullptr);

  int opened = 0, closed = 0;
  port->OnAfterOpen = [&] { ++opened; };
  port->OnAfterClose = [&] { ++closed; };
  TOvCmdProc proc;
  OvRegisterRxMessages(proc);
  std::vector<EOvCmdId> received;
  int errors = 0;
  // A decode that fails counts as an error; a successful one records only the command id.
  proc.OnDecode = [&](const TOvCmdProcDecodeParams& p) {
    if (p.Status == cdec_OK)
      received.push_back(p.MsgRx->CmdId());
    else
      ++errors;
  };
  proc.SetComPort(port.get());

  EXPECT_FALSE(port->WriteStr("#0281C1\r\n"));  // closed: nothing goes anywhere
  std::string reason;
  ASSERT_TRUE(port->Open(reason));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(port->Connected());
  TOvCmdMsgTxSysInfo info;
  ASSERT_TRUE(port->WriteStr(info.EncodeStr(true)));
  ASSERT_TRUE(OvWaitFor([&] { return !received.empty(); }, 2000));
  EXPECT_EQ(received.front(), EOvCmdId::SYS_INFO);
  // The factory beacon reports its status once a second by itself.
  ASSERT_TRUE(OvWaitFor([&] { return received.size() >= 3; }, 3000));
  // At least three messages within 3 s means the identity reply plus at least two status reports;
  // the last must be a status report, and nothing may fail to decode.
  EXPECT_EQ(received.back(), EOvCmdId::STATUS_STATE);
  EXPECT_EQ(errors, 0);
  // Closing fires OnAfterClose once and leaves the port disconnected.
  port->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(port->Connected());
}

TEST_F(SimAppTest, TheApplicationConnectedToSimReachesBeaconValid) {
  ConnectTo("SIM");
  const TOvSimBeacon& beacon = *OvSimPortBeacon();
  // The application's view, read over the port, is compared with the beacon object behind it.
  EXPECT_EQ(fApp->BeaconInfo().Hardware.SerialNumber, beacon.Info().Hardware.SerialNumber);
  EXPECT_EQ(fApp->BeaconSettings(), beacon.Settings());
  EXPECT_EQ(Count(JRNL_ERROR), 0u);
  // Connecting issues exactly one identity read and one settings read.
  EXPECT_EQ(Count(JRNL_RX, "Received SYS_INFO command"), 1u);
  EXPECT_EQ(Count(JRNL_RX, "Received SETTINGS_GET command"), 1u);
}

TEST_F(SimAppTest, SettingsWrittenThroughTheApplicationStayWithTheBeaconAcrossReconnects) {
  ConnectTo("SIM");
  WriteRangeTimeout(321);
  // Checked on the model itself, not only on the application's copy.
  EXPECT_EQ(OvSimPortBeacon()->Settings().XcvrRangeTmo, 321);

  fApp->CommsDisconnect();
  // Disconnecting drops validity, but the beacon behind SIM stays for the rest of the test, so the
  // reconnect reads back 321.
  EXPECT_FALSE(fApp->BeaconValid());
  ConnectTo("SIM");
  EXPECT_EQ(fApp->BeaconSettings().XcvrRangeTmo, 321);
  EXPECT_EQ(Count(JRNL_ERROR), 0u);
}

TEST_F(SimAppTest, TheBeaconsAhrsYawStandsInForAMissingHeadingOnlyWhenChosen) {
  ConnectTo("SIM");
  TOvNavigator* nav = fApp->Navigator();
  TOvNavGnss vessel;
  vessel.Latitude = 60;
  vessel.Longitude = 5;
  vessel.Quality = 1;
  const std::string gga = TOvNmeaFormat::Gga(vessel);
  // A lever arm needs a heading: without the choice, status reports give none.
  nav->Configure("", "", {0, 10, 0}, false);
  const size_t before = Count(JRNL_RX, "Received STATUS_STATE command");
  ASSERT_TRUE(OvWaitFor(
      [&] {
        // The GGA position is fed on every poll so a fresh vessel fix is there when each status
        // report arrives; two reports must pass without a reference appearing.
        nav->HandleLine(gga);
        return Count(JRNL_RX, "Received STATUS_STATE command") >= before + 2;
      },
      5000));
  EXPECT_FALSE(nav->Reference().Known);
  nav->Configure("", "", {0, 10, 0}, true);
  ASSERT_TRUE(OvWaitFor(
      [&] {
        nav->HandleLine(gga);
        // Once chosen, the reference must become known from the status reports within 5 s.
        return nav->Reference().Known;
      },
      5000));
  EXPECT_EQ(nav->Reference().HeadingSource, EOvHeadingSource::Ahrs);
  // An external heading takes over at once.
  nav->HandleLine(TOvNmeaFormat::Hdt(12.5));
  EXPECT_EQ(nav->Reference().HeadingSource, EOvHeadingSource::External);
  EXPECT_DOUBLE_EQ(nav->Reference().Heading, 12.5);
}

TEST_F(SimAppTest, EndToEndThroughOrvaneBeaconSimOnAPseudoTerminal) {
  // OV_BINARY_DIR comes from the build; the test is skipped when the program was not built.
  const QString program = QStringLiteral(OV_BINARY_DIR "/apps/orvane-beacon-sim/orvane-beacon-sim");
  if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "orvane-beacon-sim is not built";
  QProcess sim;
  // Zero traffic keeps remote requests away, like the quiet configuration; the seed makes the run
  // repeatable.
  sim.start(program, {"--traffic", "0", "--seed", "3"});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(OvWaitFor([&] { return sim.canReadLine(); }, 5000));
  // The program prints the pseudo-terminal's device path as its first output line, which must
  // begin with /dev/.
  const std::string device = QString::fromLocal8Bit(sim.readLine()).trimmed().toStdString();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;

  ConnectTo(device);
  WriteRangeTimeout(456);
  // Status reports keep flowing at the factory rate, every one of them decoded.
  const size_t before = Count(JRNL_RX, "Received STATUS_STATE command");
  ASSERT_TRUE(OvWaitFor(
      [&] { return Count(JRNL_RX, "Received STATUS_STATE command") >= before + 2; }, 5000));
  EXPECT_EQ(Count(JRNL_ERROR), 0u);

  // The application lets go of the device first; terminate then asks the program to stop, and it
  // must exit normally with code 0.
  fApp->CommsDisconnect();
  sim.terminate();
  ASSERT_TRUE(sim.waitForFinished(5000));
  EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sim.exitCode(), 0);
}

TEST(SimProgram, OptionsAreCheckedAndExplained) {
  const QString program = QStringLiteral(OV_BINARY_DIR "/apps/orvane-beacon-sim/orvane-beacon-sim");
  if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "orvane-beacon-sim is not built";
  const struct {
    QStringList Args;
    int ExitCode;
    const char* Output;  // expected in standard output (0) or standard error (2)
  } cases[] = {
      {{"--help"}, 0, "Usage: orvane-beacon-sim"},
      {{"--local", "16"}, 2, "bad value for --local: 16"},
      {{"--ids", "2,x"}, 2, "bad value for --ids: 2,x"},
      {{"--corrupt", "1.5"}, 2, "bad value for --corrupt: 1.5"},
      {{"--seed", "-1"}, 2, "bad value for --seed: -1"},
      {{"--bogus", "1"}, 2, "unknown option: --bogus"},
      {{"--drop"}, 2, "missing value: --drop"},
      {{"--nmea", "udp:127.0.0.1"}, 2, "bad value for --nmea: udp:127.0.0.1"},
      {{"--nmea", "/dev/ttyS0"}, 2, "bad value for --nmea: /dev/ttyS0"},
  };
  // Each case runs a fresh process with the given options and must finish within 5 s.
  for (const auto& c : cases) {
    QProcess sim;
    sim.start(program, c.Args);
    ASSERT_TRUE(sim.waitForFinished(5000)) << c.Args.join(' ').toStdString();
    EXPECT_EQ(sim.exitCode(), c.ExitCode) << c.Args.join(' ').toStdString();
    // Help goes to standard output and errors to standard error; only containment of the message
    // is checked, not the whole text.
    const QString out = QString::fromLocal8Bit(c.ExitCode == 0 ? sim.readAllStandardOutput()
                                                               : sim.readAllStandardError());
    EXPECT_TRUE(out.contains(QLatin1String(c.Output))) << out.toStdString();
  }
}

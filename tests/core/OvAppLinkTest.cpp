// The link when the port fails while open: one journal error, the port closed as a disconnect
// closes it, no busy loop, and reopening once a second. First through the fake port, then end
// to end over a pseudo-terminal whose master side plays the beacon.

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "AppTestFixture.h"
#include "CoreTestSupport.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvComPorts.h"
#include "core/OvSettings.h"
#include "sim/port/OvSimPort.h"

namespace {

using Texts = std::vector<std::string>;

const char* const kFailed =
    "J:ERROR|The serial port \"fake:beacon\" has failed and has been closed (Input/output "
    "error).";
const char* const kWaiting =
    "J:INFO|Automatic reconnection is waiting for the serial port \"fake:beacon\" to return.";
const char* const kClosing = "J:INFO|Closing serial port \"fake:beacon\".";
const char* const kClosed = "J:INFO|Closed serial port \"fake:beacon\".";
const char* const kOpened =
    "J:INFO|Opened serial port \"fake:beacon\", with settings \"fake:beacon-9600-8-1-N\"...";

class AppLinkTest : public AppTest {
 protected:
  // Connects to the fake port and lets it fail; new ports fail to open until Replug().
  void Unplug() {
    CreateApp();
    ConnectFake();
    SetOpenFailure("No such device");
    Port().Fail("Input/output error");
  }
  void Replug() { SetOpenFailure(""); }
  int Errors() const {
    return static_cast<int>(
        std::count_if(fRecorder.Events.begin(), fRecorder.Events.end(),
                      [](const TAppEvent& e) { return e.Text.rfind("J:ERROR|", 0) == 0; }));
  }
};

TEST_F(AppLinkTest, FailureClosesTheLinkWithOneError) {
  Unplug();
  EXPECT_EQ(fRecorder.Texts(), (Texts{kFailed, kClosing, kClosed, "N:264", kWaiting}));
  EXPECT_FALSE(fApp->ComPort()->Connected());
  EXPECT_FALSE(fApp->BeaconValid());
  EXPECT_TRUE(fApp->Reconnecting());
}

TEST_F(AppLinkTest, ReconnectsOnceTheSamePortOpensAgain) {
  Unplug();
  fRecorder.Clear();
  const size_t portsBefore = PortsMade();
  QElapsedTimer clock;
  clock.start();
  // Retried about once a second, silently: two attempts span at least one interval (a timer
  // may fire a little early), however slow the machine.
  ASSERT_TRUE(OvWaitFor([&] { return PortsMade() - portsBefore >= 2; }));
  EXPECT_GE(clock.elapsed(), TOvApp::kReconnectIntervalMs * 9 / 10);
  EXPECT_TRUE(fRecorder.Events.empty());
  EXPECT_TRUE(fApp->Reconnecting());

  Replug();
  ASSERT_TRUE(OvWaitFor([&] { return fApp->ComPort()->Connected(); }, 2000));
  EXPECT_FALSE(fApp->Reconnecting());
  EXPECT_EQ(fRecorder.Texts(), (Texts{kOpened, "N:263", "J:TX MSG|Transmitted SYS_INFO command",
                                      "J:TX MSG|Transmitted SETTINGS_GET command"}));
  EXPECT_EQ(Port().OpenedName(), "fake:beacon");
  EXPECT_EQ(Port().Writes(), (Texts{TxLine({0x02}), TxLine({0x15})}));

  // The reopened link works and fails again the same way.
  Port().Fail("Input/output error");
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(fApp->Reconnecting());
}

TEST_F(AppLinkTest, WhatEndsAReconnection) {
  struct {
    const char* what;
    void (*act)(TOvApp&);
    bool connected;  // the port is open afterwards
  } cases[] = {
      {"disconnect", [](TOvApp& a) { a.CommsDisconnect(); }, false},
      {"another port", [](TOvApp& a) { a.Settings()->SerialPort().SetPortName("fake:other"); },
       false},
      {"switched off", [](TOvApp& a) { a.Settings()->SetAutoReconnect(false); }, false},
      {"connect", [](TOvApp& a) { a.CommsConnect(); }, true},
  };
  for (const auto& c : cases) {
    Unplug();
    Replug();  // the port could be opened again, but the operator acts first
    c.act(*fApp);
    const size_t portsAfterAct = PortsMade();
    OvRunEvents(1300);  // on purpose: longer than the retry interval, and no attempt may come
    EXPECT_FALSE(fApp->Reconnecting()) << c.what;
    EXPECT_EQ(fApp->ComPort()->Connected(), c.connected) << c.what;
    EXPECT_EQ(PortsMade(), portsAfterAct) << c.what << ": no attempt after it";
    DestroyApp();
    fRecorder.Clear();
  }
}

TEST_F(AppLinkTest, NoReconnectionWhenSwitchedOff) {
  CreateApp();
  fApp->Settings()->SetAutoReconnect(false);
  ConnectFake();
  Port().Fail("Input/output error");
  EXPECT_EQ(fRecorder.Texts(), (Texts{kFailed, kClosing, kClosed, "N:264"}));
  EXPECT_FALSE(fApp->Reconnecting());
  const size_t ports = PortsMade();
  OvRunEvents(1300);  // on purpose: longer than the retry interval, and no attempt may come
  EXPECT_EQ(PortsMade(), ports);
}

// A reply line from the beacon with the CRC appended.
std::string Reply(std::vector<uint8_t> bytes) {
  return OvTestLine(bytes) + "\r\n";
}

TEST_F(AppLinkTest, EndToEndOverAPseudoTerminalWithUnplugAndReconnect) {
  TOvTestPty first;
  ASSERT_TRUE(first.Valid());
  // The program opens the port through a link the test points at the pseudo-terminal of the
  // moment, as a udev rule names a USB adapter.
  const std::string link = FilePath("beacon").toStdString();
  ASSERT_EQ(::symlink(first.SlavePath().c_str(), link.c_str()), 0);
  CreateApp();
  ChoosePort(link);
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  EXPECT_EQ(first.ReadUntil(TxLine({0x15})), TxLine({0x02}) + TxLine({0x15}));

  std::vector<uint8_t> info(39, 0), settings(111, 0);
  info[0] = 0x02;
  settings[0] = 0x15;
  ASSERT_TRUE(first.Write(Reply(info) + Reply(settings)));
  ASSERT_TRUE(OvWaitFor([&] { return fApp->BeaconValid(); }));

  // Unplug: the master side goes away, and with it the device's name (the number of a closed
  // pseudo-terminal may be handed to another program's at once, so a stale link is no test).
  fRecorder.Clear();
  first.CloseMaster();
  ASSERT_EQ(::unlink(link.c_str()), 0);
  ASSERT_TRUE(OvWaitFor([&] { return !fApp->ComPort()->Connected(); }, 3000));
  // A processor-time measurement over a fixed span: the time passes on purpose.
  const double cpuBefore = OvProcessCpuSeconds();
  OvRunEvents(2000);
  EXPECT_LT(OvProcessCpuSeconds() - cpuBefore, 0.3) << "busy after the port failed";
  ASSERT_GE(fRecorder.Events.size(), 4u);
  const std::string failed = "J:ERROR|The serial port \"" + link + "\" has failed";
  EXPECT_EQ(fRecorder.Events[0].Text.rfind(failed, 0), 0u) << fRecorder.Events[0].Text;
  EXPECT_EQ(fRecorder.Texts(),
            (Texts{failed + " and has been closed (device removed).",
                   "J:INFO|Closing serial port \"" + link + "\".",
                   "J:INFO|Closed serial port \"" + link + "\".", "N:264",
                   "J:INFO|Automatic reconnection is waiting for the serial port \"" + link +
                       "\" to return."}));
  EXPECT_TRUE(fApp->BeaconShown()) << "the pages keep their last readings";
  EXPECT_FALSE(fApp->BeaconValid());
  EXPECT_TRUE(fApp->Reconnecting());

  // Plug in again: a new pseudo-terminal under the same name.
  TOvTestPty second;
  ASSERT_TRUE(second.Valid());
  ASSERT_EQ(::symlink(second.SlavePath().c_str(), link.c_str()), 0);
  ASSERT_TRUE(OvWaitFor([&] { return fApp->ComPort()->Connected(); }, 3000));
  EXPECT_EQ(second.ReadUntil(TxLine({0x15})), TxLine({0x02}) + TxLine({0x15}));
  ASSERT_TRUE(second.Write(Reply(info) + Reply(settings)));
  ASSERT_TRUE(OvWaitFor([&] { return fApp->BeaconValid(); }));
  EXPECT_EQ(fApp->LinkState().State, EOvLinkState::Open);
  const auto texts = fRecorder.Texts();
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.rfind("J:ERROR|", 0) == 0; }),
            1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "N:263"), texts.end());

  fApp->CommsDisconnect();
  EXPECT_FALSE(fApp->ComPort()->Connected());
}

}  // namespace

namespace {

TEST_F(AppLinkTest, StoredPortPathOpensDespiteUpperCasing) {
  // Older versions stored port names upper-cased; device paths are matched on disk.
  TOvTestPty pty;
  ASSERT_TRUE(pty.Valid());
  std::string upper = pty.SlavePath();
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  {
    std::ofstream ini(FilePath("app.ini").toStdString());
    ini << "[Communications]\nPort=" << upper << "\n";
  }
  CreateApp();
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), upper);
  fApp->CommsConnect();
  EXPECT_TRUE(fApp->ComPort()->Connected());
  EXPECT_EQ(pty.ReadUntil(TxLine({0x15})), TxLine({0x02}) + TxLine({0x15}));
}

TEST_F(AppLinkTest, WorksWithTheVirtualBeacon) {
  ASSERT_TRUE(OvRegisterSimPort());
  const auto ports = TOvComPorts::GetPorts();
  EXPECT_EQ(std::count(ports.begin(), ports.end(), "SIM"), 1);
  CreateApp();
  ChoosePort("SIM");
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  ASSERT_TRUE(OvWaitFor([&] { return fApp->BeaconValid(); }, 3000));

  // A settings write of the settings read succeeds and reads everything again.
  fRecorder.Clear();
  fApp->CmdMsgTxSettingsSet();
  ASSERT_TRUE(OvWaitFor(
      [&] {
        const auto texts = fRecorder.Texts();
        return std::count(texts.begin(), texts.end(), "N:514") > 0;
      },
      3000));
  const auto texts = fRecorder.Texts();
  const Texts expectedOrder = {
      "J:TX MSG|Transmitted SETTINGS_SET command",
      "J:RX MSG|Received SETTINGS_SET command",
      "J:INFO|Setting changed have been sucessfully applied to the beacon.",
      "BOX:Info|Setting changed have been sucessfully applied to the beacon.",
      "J:TX MSG|Transmitted SYS_INFO command",
      "J:TX MSG|Transmitted SETTINGS_GET command"};
  auto at = texts.begin();
  for (const std::string& text : expectedOrder) {
    at = std::find(at, texts.end(), text);
    EXPECT_NE(at, texts.end()) << "missing or out of order: " << text;
  }
  fApp->CommsDisconnect();
  DestroyApp();
  TOvComPortRegistry::Unregister(kOvSimPortName);
}

TEST_F(AppLinkTest, WhileReconnectionWaitsThePagesStayAndTheStateSaysSo) {
  CreateApp();
  std::vector<EOvLinkState> changes;
  QObject::connect(fApp, &TOvApp::LinkStateChanged,
                   [&] { changes.push_back(fApp->LinkState().State); });
  EXPECT_EQ(fApp->LinkState().State, EOvLinkState::Closed);
  ConnectFake();
  std::vector<uint8_t> info(39, 0), settings(111, 0);
  info[0] = 0x02;
  settings[0] = 0x15;
  Receive(Reply(info) + Reply(settings));
  ASSERT_TRUE(fApp->BeaconValid());
  const TOvLinkState open = fApp->LinkState();
  EXPECT_EQ(open.State, EOvLinkState::Open);
  EXPECT_EQ(open.Port, "fake:beacon");
  EXPECT_EQ(open.BaudRate, 9600u);

  SetOpenFailure("No such device");
  Port().Fail("Input/output error");
  EXPECT_FALSE(fApp->BeaconValid());
  EXPECT_TRUE(fApp->BeaconShown());
  EXPECT_EQ(fApp->LinkState().State, EOvLinkState::Reconnecting);
  EXPECT_EQ(fApp->LinkState().Port, "fake:beacon");
  EXPECT_EQ(OvLinkStateText(fApp->LinkState()), "Link: down, waiting for fake:beacon to return");

  // A close by the operator hides the pages.
  fApp->CommsDisconnect();
  EXPECT_FALSE(fApp->BeaconShown());
  EXPECT_EQ(fApp->LinkState().State, EOvLinkState::Closed);
  EXPECT_EQ(changes, (std::vector<EOvLinkState>{EOvLinkState::Open, EOvLinkState::Reconnecting,
                                                EOvLinkState::Closed}));

  // Without automatic reconnection a failure hides them at once.
  fApp->Settings()->SetAutoReconnect(false);
  SetOpenFailure("");
  ConnectFake();
  Receive(Reply(info) + Reply(settings));
  ASSERT_TRUE(fApp->BeaconValid());
  Port().Fail("Input/output error");
  EXPECT_FALSE(fApp->BeaconShown());
  EXPECT_EQ(fApp->LinkState().State, EOvLinkState::Closed);
}

}  // namespace

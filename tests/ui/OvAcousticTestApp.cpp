/*
 * Builds the application object for the acoustic tests on INI and log files in a QTemporaryDir,
 * with its own "acoustic-test:" port prefix and the virtual beacon registered, and installs itself
 * as the prompt so message boxes land in Boxes. ConnectFake and ConnectSim point the settings'
 * port name at one or the other and call CommsConnect. Receive feeds beacon lines into the last
 * fake port, and TakeSent decodes what the program wrote to it. The destructor undoes the
 * constructor in reverse, destroying the application first.
 */
#include "OvAcousticTestApp.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "core/OvAppCodes.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "framework/KvApp.h"
#include "framework/KvAppNotifier.h"
#include "sim/port/OvSimPort.h"
#include "util/KvHex.h"

namespace {

constexpr const char* kFakePrefix = "acoustic-test:";
// Set by the factory each time it makes a port; ConnectFake reads it right after connecting.
TOvComPortFake* sLastFake = nullptr;

}  // namespace

TOvAcousticTestApp::TOvAcousticTestApp() {
  // Thrown, the test fails rather than run with files nowhere.
  if (!fDir.isValid())
    throw std::runtime_error("no temporary folder: " + fDir.errorString().toStdString());
  TOvComPortRegistry::RegisterPrefix(kFakePrefix, [] {
    auto port = std::make_unique<TOvComPortFake>();
    sLastFake = port.get();
    return std::unique_ptr<TOvComPort>(std::move(port));
  });
  OvRegisterSimPort();
  TKvApp::SetCmdLine(QStringLiteral("orvanetools"));
  fApp = std::make_unique<TOvApp>(TOvAppFiles{fDir.filePath(QStringLiteral("app.ini")),
                                              fDir.filePath(QStringLiteral("app.log"))});
  fPreviousPrompt = KvSetPrompt(this);
}

TOvAcousticTestApp::~TOvAcousticTestApp() {
  fApp.reset();
  KvSetPrompt(fPreviousPrompt);
  TOvComPortRegistry::Unregister(kFakePrefix);
  TKvApp::ResetCmdLine();
}

bool TOvAcousticTestApp::ConnectFake() {
  Settings().SerialPort().SetPortName(std::string(kFakePrefix) + "beacon");
  // Cleared first so a port made by an earlier connect is not taken for this one; if the connect
  // never asks the factory for a port, fFake stays null and false is returned.
  sLastFake = nullptr;
  fApp->CommsConnect();
  fFake = sLastFake;
  if (fFake == nullptr || !fApp->ComPort()->Connected()) return false;
  // Drops what the connect itself wrote, so TakeSent starts with the test's own commands.
  fFake->ClearWrites();
  return true;
}

bool TOvAcousticTestApp::ConnectSim(const TOvSimConfig& config) {
  OvSimPortReset(config);
  Settings().SerialPort().SetPortName(kOvSimPortName);
  fApp->CommsConnect();
  return WaitUntil([this] { return fApp->BeaconValid(); }, 5000);
}

void TOvAcousticTestApp::Receive(const std::vector<uint8_t>& bytes) {
  fFake->Feed(OvTestLine(bytes) + "\r\n");
}

std::vector<std::vector<uint8_t>> TOvAcousticTestApp::TakeSent() {
  std::vector<std::vector<uint8_t>> sent;
  for (const std::string& line : fFake->Writes()) {
    // "#", the message in hexadecimal, the CRC (4 digits), CR LF.
    const std::string hex = line.size() >= 7 ? line.substr(1, line.size() - 7) : std::string();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      uint8_t hi = 0, lo = 0;
      // Stops at the first pair that is not hexadecimal, keeping the bytes read so far.
      if (!HexDigitValue(hex[i], hi) || !HexDigitValue(hex[i + 1], lo)) break;
      bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    sent.push_back(bytes);
  }
  fFake->ClearWrites();
  return sent;
}

void TOvAcousticTestApp::SetLocalBeacon(int id) {
  TOvCmdSettings settings = fApp->BeaconSettings();
  settings.XcvrBeaconId = static_cast<uint8_t>(id);
  fApp->SetBeaconSettings(settings);
  AppNotifier->Notify(OV_NOTIFY_BEACON_SETTINGS, nullptr);
}

void TOvAcousticTestApp::ShowMessage(TKvPromptKind kind, const std::string& text) {
  // Any kind other than Error and Information is recorded as Warning.
  const char* word = kind == TKvPromptKind::Error         ? "Error"
                     : kind == TKvPromptKind::Information ? "Info"
                                                          : "Warning";
  Boxes.push_back(std::string(word) + "|" + text);
}

bool TOvAcousticTestApp::WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    // Each pass handles events for at most 10 ms and then sleeps 2 ms; the limit is checked only
    // between passes, so a wait can run about one pass past `ms`.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

// Writes 16 fixed bytes (addresses, flags, type, three zero attitude words, zero local depth,
// sound velocity 15000, RSSI), then 10 range bytes when flag 0x01 is set and 6 position bytes when
// 0x04 is set: flags 0x05 give 32 bytes.
void TOvTestFix::AppendTo(TOvTestBytes& bytes) const {
  bytes.U8(Dest).U8(Src).U8(Flags).U8(MsgType);
  bytes.I16(0).I16(0).I16(0);         // attitude
  bytes.U16(0).U16(15000).I16(Rssi);  // local depth, sound velocity, signal strength
  if (Flags & 0x01) bytes.U32(1000).I32(13333).U16(RangeDist);
  if (Flags & 0x04) bytes.I16(Easting).I16(Northing).I16(Depth);
}

/*
 * Test harness around one TOvApp. It registers the simulated port, builds the app on files in its
 * own directory, and installs itself as the prompt so message boxes become strings in Boxes.
 * Create and Destroy may repeat, and RestorePrompt puts back the prompt that was there before the
 * first install. ConnectFake and ConnectSim point the serial port setting at a fake or simulated
 * port and connect; TakeSent turns the fake port's written lines into bytes.
 */
#include "TestApp.h"

#include "TestWait.h"
#include "core/OvAppCodes.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppNotifier.h"
#include "sim/port/OvSimPort.h"

TOvTestApp::TOvTestApp(bool create) {
  OvRegisterSimPort();
  if (create) Create();
}

TOvTestApp::~TOvTestApp() {
  Destroy();
  RestorePrompt();
  TKvApp::ResetCmdLine();
}

void TOvTestApp::Create(const std::string& cmdLine) {
  TKvApp::SetCmdLine(QString::fromStdString(cmdLine));
  fApp = std::make_unique<TOvApp>(Files());
  TKvPrompt* previous = KvSetPrompt(this);
  // Only the first install records the prompt it replaced; a later Create would otherwise record
  // the harness itself, and the original prompt would never come back.
  if (!fPromptInstalled) fPreviousPrompt = previous;
  fPromptInstalled = true;
}

void TOvTestApp::Destroy() {
  if (!fApp) return;
  fApp.reset();
  RestorePrompt();
}

void TOvTestApp::RestorePrompt() {
  if (!fPromptInstalled) return;
  // Only while the harness is the prompt: a recorder put over it puts it back itself, and the
  // harness then gives the prompt back when it goes.
  TKvPrompt* current = KvSetPrompt(fPreviousPrompt);
  if (current != this) {
    KvSetPrompt(current);
    return;
  }
  fPromptInstalled = false;
  fPreviousPrompt = nullptr;
}

TOvSettings& TOvTestApp::Settings() {
  return *fApp->Settings();
}

TOvAppFiles TOvTestApp::Files() const {
  return {QString::fromStdString(fDir.Path("app.ini")),
          QString::fromStdString(fDir.Path("app.log"))};
}

bool TOvTestApp::ConnectFake() {
  Settings().SerialPort().SetPortName(TOvTestFakePorts::kBeacon);
  const size_t made = fPorts.Made();
  fApp->CommsConnect();
  // Fails when no new port was made or it did not connect; clearing the writes drops what the app
  // sent while connecting, so TakeSent returns only later commands.
  if (fPorts.Made() == made || !fApp->ComPort()->Connected()) return false;
  Port().ClearWrites();
  return true;
}

bool TOvTestApp::ConnectSim(const TOvSimConfig& config) {
  OvSimPortReset(config);
  Settings().SerialPort().SetPortName(kOvSimPortName);
  fApp->CommsConnect();
  return OvWaitFor([this] { return fApp->BeaconValid(); });
}

std::vector<std::vector<uint8_t>> TOvTestApp::TakeSent() {
  std::vector<std::vector<uint8_t>> sent;
  for (const std::string& line : Port().Writes()) sent.push_back(OvTestLineBytes(line));
  Port().ClearWrites();
  return sent;
}

void TOvTestApp::SetLocalBeacon(int id) {
  TOvCmdSettings settings = fApp->BeaconSettings();
  settings.XcvrBeaconId = static_cast<uint8_t>(id);
  fApp->SetBeaconSettings(settings);
  AppNotifier->Notify(OV_NOTIFY_BEACON_SETTINGS, nullptr);
}

const char* TOvTestApp::KindWord(TKvPromptKind kind) {
  return kind == TKvPromptKind::Error         ? "Error"
         : kind == TKvPromptKind::Information ? "Info"
                                              : "Warning";
}

void TOvTestApp::ShowMessage(TKvPromptKind kind, const std::string& text) {
  Boxes.push_back(std::string(KindWord(kind)) + "|" + text);
}

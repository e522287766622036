/*
 * Holds the program's PC-side settings and maps them to the Communications, Acoustic and
 * Navigation sections of the INI file; each Do override runs the base class's step first.
 * fSerialPort holds the port and baud in use. During a run-only choice, fStoredPortName and
 * fStoredBaud remember the operator's values, and StoredSerialPort puts them back for saving as
 * long as the value in use still equals the run value. The navigation overrides are kept apart
 * from the stored navigation settings and are never saved.
 */
#include "core/OvSettings.h"

#include <algorithm>
#include <cmath>

#include "core/OvComPortRegistry.h"

#include "util/KvFormat.h"

namespace {

const char* const kSectionComms = "Communications";
const char* const kSectionAcoustic = "Acoustic";
const char* const kSectionNavigation = "Navigation";
// A lever arm beyond this many metres is a typing error, not a vessel.
constexpr double kLeverArmMax = 1000;

// Non-finite values become 0, and all others are clamped to ±1000 m: 2500 loads as 1000, while
// -3.5 stays -3.5.
double LeverValue(double value) {
  return std::isfinite(value) ? std::clamp(value, -kLeverArmMax, kLeverArmMax) : 0.0;
}

// Keys are numbered from 1, as in "BeaconEnabled(3)".
std::string BeaconEnabledKey(int index) {
  return KvFormat("BeaconEnabled(%u)", static_cast<unsigned>(index));
}

}  // namespace

TOvSettings::TOvSettings(const QString& title, const QString& iniFilename)
    : TKvAppSettings(title, iniFilename) {
  fBeaconBatchEnabled.fill(true);
  fEngineering = false;
}

bool TOvSettings::BeaconEnabled(int index) const {
  if (index < 1 || index > kOvBeaconCount) return false;
  // Beacon numbers 1..kOvBeaconCount map to array slots 0..kOvBeaconCount-1.
  return fBeaconBatchEnabled[static_cast<size_t>(index - 1)];
}

void TOvSettings::SetBeaconEnabled(int index, bool value) {
  if (index < 1 || index > kOvBeaconCount) return;
  fBeaconBatchEnabled[static_cast<size_t>(index - 1)] = value;
}

void TOvSettings::SetNavInputOverride(const std::string& value) {
  fNavInputOverridden = true;
  fNavInputOverride = value;
}

void TOvSettings::SetNavOutputOverride(const std::string& value) {
  fNavOutputOverridden = true;
  fNavOutputOverride = value;
}

void TOvSettings::ClearNavOverrides() {
  fNavInputOverridden = fNavOutputOverridden = false;
  fNavInputOverride.clear();
  fNavOutputOverride.clear();
}

// A set override wins even when it is empty, so an empty override turns the input off for this
// run.
const std::string& TOvSettings::NavInputNow() const {
  return fNavInputOverridden ? fNavInputOverride : fNavigation.Input;
}

const std::string& TOvSettings::NavOutputNow() const {
  return fNavOutputOverridden ? fNavOutputOverride : fNavigation.Output;
}

void TOvSettings::DoDefaults() {
  TKvAppSettings::DoDefaults();
  fSerialPort.Defaults();
  fTerminalHistory = 100;
  fAutoReconnect = true;
  fBeaconBatchEnabled.fill(true);
  fBeaconPingEnhanced = false;
  fBeaconEchoEnhanced = true;
  fBeaconEchoPayload.clear();
  fBeaconBatchInterval = 1.0;
  fBeaconBatchRepeat = true;
  // Not left over from an earlier load when a load fails and falls back to the defaults.
  fAttitudeHistory = 600;
  fNavigation = TOvNavSettings();
}

bool TOvSettings::DoLoad(TKvIniFile& ini) {
  const bool result = TKvAppSettings::DoLoad(ini);
  fSerialPort.FromIniFile(ini, kSectionComms);
  // A replay left in the file by an older version is not taken for the beacon's port.
  if (OvIsReplayPortName(fSerialPort.PortName())) fSerialPort.SetPortName(std::string());
  // Values just loaded are stored choices, so any earlier run-only marks are dropped.
  fPortForRun = false;
  fBaudForRun = false;
  fTerminalHistory = ini.ReadInteger(kSectionComms, "TerminalHistory", 100);
  fAutoReconnect = ini.ReadBool(kSectionComms, "AutoReconnect", true);
  for (int i = 1; i <= kOvBeaconCount; ++i) {
    SetBeaconEnabled(i, ini.ReadBool(kSectionAcoustic, BeaconEnabledKey(i), true));
  }
  fBeaconPingEnhanced = ini.ReadBool(kSectionAcoustic, "PingEnhanced", false);
  fBeaconEchoEnhanced = ini.ReadBool(kSectionAcoustic, "EchoEnhanced", true);
  fBeaconEchoPayload = ini.ReadString(kSectionAcoustic, "EchoPayload", "");
  fBeaconBatchInterval = ini.ReadFloat(kSectionAcoustic, "Interval", 1.0);
  fBeaconBatchRepeat = ini.ReadBool(kSectionAcoustic, "Repeat", true);
  // Out-of-range histories are clamped: 20 loads as 50, and 50000 loads as 10000.
  fAttitudeHistory = std::clamp(ini.ReadInteger(kSectionAcoustic, "AttitudeHistory", 600),
                                kAttitudeHistoryMin, kAttitudeHistoryMax);
  fNavigation.Input = ini.ReadString(kSectionNavigation, "Input", "");
  fNavigation.Output = ini.ReadString(kSectionNavigation, "Output", "");
  fNavigation.LeverArm.Forward = LeverValue(ini.ReadFloat(kSectionNavigation, "LeverForward", 0));
  fNavigation.LeverArm.Starboard =
      LeverValue(ini.ReadFloat(kSectionNavigation, "LeverStarboard", 0));
  fNavigation.LeverArm.Down = LeverValue(ini.ReadFloat(kSectionNavigation, "LeverDown", 0));
  fNavigation.HeadingAhrs = ini.ReadBool(kSectionNavigation, "HeadingAhrs", false);
  return result;
}

bool TOvSettings::DoSave(TKvIniFile& ini) {
  bool result = TKvAppSettings::DoSave(ini);
  // Each write call comes before "&& result" or "&& written", so a failed write does not
  // short-circuit the later ones. Every key is still attempted, and a failure shows only in the
  // return value. The port written is StoredSerialPort, not the one in use.
  result = StoredSerialPort().ToIniFile(ini, kSectionComms) && result;
  bool written = ini.WriteInteger(kSectionComms, "TerminalHistory", fTerminalHistory);
  written = ini.WriteBool(kSectionComms, "AutoReconnect", fAutoReconnect) && written;
  for (int i = 1; i <= kOvBeaconCount; ++i) {
    written = ini.WriteBool(kSectionAcoustic, BeaconEnabledKey(i), BeaconEnabled(i)) && written;
  }
  written = ini.WriteBool(kSectionAcoustic, "PingEnhanced", fBeaconPingEnhanced) && written;
  written = ini.WriteBool(kSectionAcoustic, "EchoEnhanced", fBeaconEchoEnhanced) && written;
  written = ini.WriteString(kSectionAcoustic, "EchoPayload", fBeaconEchoPayload) && written;
  written = ini.WriteFloat(kSectionAcoustic, "Interval", fBeaconBatchInterval) && written;
  written = ini.WriteBool(kSectionAcoustic, "Repeat", fBeaconBatchRepeat) && written;
  written = ini.WriteInteger(kSectionAcoustic, "AttitudeHistory", fAttitudeHistory) && written;
  const TOvNavSettings& nav = fNavigation;
  written = ini.WriteString(kSectionNavigation, "Input", nav.Input) && written;
  written = ini.WriteString(kSectionNavigation, "Output", nav.Output) && written;
  written = ini.WriteFloat(kSectionNavigation, "LeverForward", nav.LeverArm.Forward) && written;
  written = ini.WriteFloat(kSectionNavigation, "LeverStarboard", nav.LeverArm.Starboard) && written;
  written = ini.WriteFloat(kSectionNavigation, "LeverDown", nav.LeverArm.Down) && written;
  written = ini.WriteBool(kSectionNavigation, "HeadingAhrs", nav.HeadingAhrs) && written;
  return result && written;
}

void TOvSettings::UsePortForRun(const std::string& name) {
  // The stored name is captured only when no run-only name is active, or when the operator has
  // changed the port since. With port A stored, UsePortForRun(B) saves A. A later UsePortForRun(C)
  // while B is still in use keeps A, so the stored choice is not replaced by B.
  if (!fPortForRun || fSerialPort.PortName() != fRunPortName) {
    // The name in use until now is the stored choice (a replay never is).
    fStoredPortName =
        OvIsReplayPortName(fSerialPort.PortName()) ? std::string() : fSerialPort.PortName();
  }
  fPortForRun = true;
  fRunPortName = name;
  fSerialPort.SetPortName(name);
}

void TOvSettings::UseBaudForRun(EKvBaudRate baud) {
  // The baud follows the same rule: a second run-only baud keeps the first stored one.
  if (!fBaudForRun || fSerialPort.BaudRate() != fRunBaud) fStoredBaud = fSerialPort.BaudRate();
  fBaudForRun = true;
  fRunBaud = baud;
  fSerialPort.SetBaudRate(baud);
}

void TOvSettings::ChoosePort(const std::string& name) {
  // Replay names take the run-only path, so the INI file never gets them.
  if (OvIsReplayPortName(name)) {
    UsePortForRun(name);
    return;
  }
  fPortForRun = false;
  fSerialPort.SetPortName(name);
}

void TOvSettings::ChooseBaud(EKvBaudRate baud) {
  fBaudForRun = false;
  fSerialPort.SetBaudRate(baud);
}

TKvComSettings TOvSettings::StoredSerialPort() const {
  TKvComSettings stored = fSerialPort;
  // A run-only name counts only while fSerialPort still carries it; once anything sets another
  // name, that name is stored. A replay name that is not the run name is stored as empty.
  const bool runPort = fPortForRun && fSerialPort.PortName() == fRunPortName;
  if (runPort || OvIsReplayPortName(stored.PortName())) {
    stored.SetPortName(runPort ? fStoredPortName : std::string());
  }
  if (fBaudForRun && fSerialPort.BaudRate() == fRunBaud) stored.SetBaudRate(fStoredBaud);
  return stored;
}

// fRunPortName takes the restored name, so a ForRun choice still matches the port in use when
// StoredSerialPort compares them.
void TOvSettings::RestorePortChoice(const TPortChoice& choice) {
  fSerialPort.SetPortName(choice.Name);
  fPortForRun = choice.ForRun;
  fRunPortName = choice.Name;
  fStoredPortName = choice.StoredName;
}

void TOvSettings::DoStore() {
  TKvAppSettings::DoStore();
}

void TOvSettings::DoValidate() {
  TKvAppSettings::DoValidate();
  // A history of zero or less is raised to one entry.
  if (fTerminalHistory <= 0) fTerminalHistory = 1;
  fSerialPort.Validate();
}

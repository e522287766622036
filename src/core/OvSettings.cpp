#include "core/OvSettings.h"

#include <algorithm>

#include "core/OvComPortRegistry.h"

#include "util/KvFormat.h"

namespace {

const char* const kSectionComms = "Communications";
const char* const kSectionAcoustic = "Acoustic";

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
  if (index < 1 || index > kBeaconCount) return false;
  return fBeaconBatchEnabled[static_cast<size_t>(index - 1)];
}

void TOvSettings::SetBeaconEnabled(int index, bool value) {
  if (index < 1 || index > kBeaconCount) return;
  fBeaconBatchEnabled[static_cast<size_t>(index - 1)] = value;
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
}

bool TOvSettings::DoLoad(TKvIniFile& ini) {
  const bool result = TKvAppSettings::DoLoad(ini);
  fSerialPort.FromIniFile(ini, kSectionComms);
  // A replay left in the file by an older version is not taken for the beacon's port.
  if (OvIsReplayPortName(fSerialPort.PortName())) fSerialPort.SetPortName(std::string());
  fPortForRun = false;
  fBaudForRun = false;
  fTerminalHistory = ini.ReadInteger(kSectionComms, "TerminalHistory", 100);
  fAutoReconnect = ini.ReadBool(kSectionComms, "AutoReconnect", true);
  for (int i = 1; i <= kBeaconCount; ++i) {
    SetBeaconEnabled(i, ini.ReadBool(kSectionAcoustic, BeaconEnabledKey(i), true));
  }
  fBeaconPingEnhanced = ini.ReadBool(kSectionAcoustic, "PingEnhanced", false);
  fBeaconEchoEnhanced = ini.ReadBool(kSectionAcoustic, "EchoEnhanced", true);
  fBeaconEchoPayload = ini.ReadString(kSectionAcoustic, "EchoPayload", "");
  fBeaconBatchInterval = ini.ReadFloat(kSectionAcoustic, "Interval", 1.0);
  fBeaconBatchRepeat = ini.ReadBool(kSectionAcoustic, "Repeat", true);
  fAttitudeHistory = std::clamp(ini.ReadInteger(kSectionAcoustic, "AttitudeHistory", 600),
                                kAttitudeHistoryMin, kAttitudeHistoryMax);
  return result;
}

bool TOvSettings::DoSave(TKvIniFile& ini) {
  bool result = TKvAppSettings::DoSave(ini);
  result = StoredSerialPort().ToIniFile(ini, kSectionComms) && result;
  bool written = ini.WriteInteger(kSectionComms, "TerminalHistory", fTerminalHistory);
  written = ini.WriteBool(kSectionComms, "AutoReconnect", fAutoReconnect) && written;
  for (int i = 1; i <= kBeaconCount; ++i) {
    written = ini.WriteBool(kSectionAcoustic, BeaconEnabledKey(i), BeaconEnabled(i)) && written;
  }
  written = ini.WriteBool(kSectionAcoustic, "PingEnhanced", fBeaconPingEnhanced) && written;
  written = ini.WriteBool(kSectionAcoustic, "EchoEnhanced", fBeaconEchoEnhanced) && written;
  written = ini.WriteString(kSectionAcoustic, "EchoPayload", fBeaconEchoPayload) && written;
  written = ini.WriteFloat(kSectionAcoustic, "Interval", fBeaconBatchInterval) && written;
  written = ini.WriteBool(kSectionAcoustic, "Repeat", fBeaconBatchRepeat) && written;
  written = ini.WriteInteger(kSectionAcoustic, "AttitudeHistory", fAttitudeHistory) && written;
  return result && written;
}

void TOvSettings::UsePortForRun(const std::string& name) {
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
  if (!fBaudForRun || fSerialPort.BaudRate() != fRunBaud) fStoredBaud = fSerialPort.BaudRate();
  fBaudForRun = true;
  fRunBaud = baud;
  fSerialPort.SetBaudRate(baud);
}

void TOvSettings::ChoosePort(const std::string& name) {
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
  const bool runPort = fPortForRun && fSerialPort.PortName() == fRunPortName;
  if (runPort || OvIsReplayPortName(stored.PortName())) {
    stored.SetPortName(runPort ? fStoredPortName : std::string());
  }
  if (fBaudForRun && fSerialPort.BaudRate() == fRunBaud) stored.SetBaudRate(fStoredBaud);
  return stored;
}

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
  if (fTerminalHistory <= 0) fTerminalHistory = 1;
  fSerialPort.Validate();
}

#pragma once
// The settings of this program that live on the PC (not in the beacon): the serial port, how
// many journal entries and attitude samples to keep, the choices of the acoustic page, and
// whether a failed port is reopened, and navigation (where the vessel's position comes from,
// where fixes go, the lever arm and the heading choice). Sections of the application's INI
// file: "Communications", "Acoustic" and "Navigation".

#include <QString>
#include <array>
#include <string>

#include "framework/KvAppSettings.h"
#include "nav/OvGeoRef.h"
#include "util/KvComSettings.h"
#include "util/OvBeaconId.h"

// Navigation: the input and output as written by the operator ("gpsd", "udp:10110",
// "udp:HOST:PORT", "/dev/ttyUSB0:4800"; empty is off), the transceiver's offset from the GNSS
// antenna, and whether the local beacon's AHRS yaw stands in for a missing external heading.
struct TOvNavSettings {
  std::string Input;
  std::string Output;
  TOvLeverArm LeverArm;
  bool HeadingAhrs = false;
};

class TOvSettings : public TKvAppSettings {
 public:
  static constexpr int kAttitudeHistoryMin = 50;
  static constexpr int kAttitudeHistoryMax = 10000;

  explicit TOvSettings(const QString& title, const QString& iniFilename = QString());

  int AttitudeHistory() const { return fAttitudeHistory; }
  void SetAttitudeHistory(int value) { fAttitudeHistory = value; }
  bool BeaconPingEnhanced() const { return fBeaconPingEnhanced; }
  void SetBeaconPingEnhanced(bool value) { fBeaconPingEnhanced = value; }
  bool BeaconEchoEnhanced() const { return fBeaconEchoEnhanced; }
  void SetBeaconEchoEnhanced(bool value) { fBeaconEchoEnhanced = value; }
  const std::string& BeaconEchoPayload() const { return fBeaconEchoPayload; }
  void SetBeaconEchoPayload(const std::string& value) { fBeaconEchoPayload = value; }
  // Whether the acoustic page's batch includes beacon `index` (1..15); false outside that
  // range, where writing is ignored.
  bool BeaconEnabled(int index) const;
  void SetBeaconEnabled(int index, bool value);
  bool GetBeaconEnabled(int index) const { return BeaconEnabled(index); }
  double BeaconBatchInterval() const { return fBeaconBatchInterval; }
  void SetBeaconBatchInterval(double value) { fBeaconBatchInterval = value; }
  bool BeaconBatchRepeat() const { return fBeaconBatchRepeat; }
  void SetBeaconBatchRepeat(bool value) { fBeaconBatchRepeat = value; }
  // Engineering mode: set from the command line only, never stored.
  bool Engineering() const { return fEngineering; }
  void SetEngineering(bool value) { fEngineering = value; }
  TKvComSettings& SerialPort() { return fSerialPort; }
  const TKvComSettings& SerialPort() const { return fSerialPort; }
  void SetSerialPort(const TKvComSettings& value) { fSerialPort = value; }
  // A port name or baud rate for this run only (from the command line, or a replay): used
  // like a choice, but the INI file keeps the stored one meanwhile. A later choice of the
  // operator (ChoosePort, ChooseBaud, or any other value in SerialPort) is stored again.
  void UsePortForRun(const std::string& name);
  void UseBaudForRun(EKvBaudRate baud);
  // The operator's choice in the window: stored at the next save.
  void ChoosePort(const std::string& name);
  void ChooseBaud(EKvBaudRate baud);
  // What the INI file gets: SerialPort without the values for this run only. A replay name is
  // never stored.
  TKvComSettings StoredSerialPort() const;
  // The port choice as a whole, to be put back after a replay.
  struct TPortChoice {
    std::string Name;
    bool ForRun = false;
    std::string StoredName;
  };
  TPortChoice PortChoice() const { return {fSerialPort.PortName(), fPortForRun, fStoredPortName}; }
  void RestorePortChoice(const TPortChoice& choice);

  int TerminalHistory() const { return fTerminalHistory; }
  void SetTerminalHistory(int value) { fTerminalHistory = value; }
  const TOvNavSettings& Navigation() const { return fNavigation; }
  void SetNavigation(const TOvNavSettings& value) { fNavigation = value; }
  // The input and output for this run: the command line's when it gave one (never stored),
  // else the stored ones.
  void SetNavInputOverride(const std::string& value);
  void SetNavOutputOverride(const std::string& value);
  void ClearNavOverrides();
  const std::string& NavInputNow() const;
  const std::string& NavOutputNow() const;
  // Reopen the port once a second after it failed while open.
  bool AutoReconnect() const { return fAutoReconnect; }
  void SetAutoReconnect(bool value) { fAutoReconnect = value; }

 protected:
  void DoDefaults() override;
  bool DoLoad(TKvIniFile& ini) override;
  bool DoSave(TKvIniFile& ini) override;
  void DoStore() override;
  void DoValidate() override;

 private:
  int fAttitudeHistory = 600;
  bool fBeaconPingEnhanced = false;
  bool fBeaconEchoEnhanced = true;
  std::string fBeaconEchoPayload;
  std::array<bool, kOvBeaconCount> fBeaconBatchEnabled{};
  double fBeaconBatchInterval = 1.0;
  bool fBeaconBatchRepeat = true;
  bool fEngineering = false;
  TKvComSettings fSerialPort;
  bool fPortForRun = false;  // fSerialPort's name is for this run only
  std::string fRunPortName;
  std::string fStoredPortName;
  bool fBaudForRun = false;
  EKvBaudRate fRunBaud = br9600;
  EKvBaudRate fStoredBaud = br9600;
  int fTerminalHistory = 100;
  bool fAutoReconnect = true;
  TOvNavSettings fNavigation;
  bool fNavInputOverridden = false;
  std::string fNavInputOverride;
  bool fNavOutputOverridden = false;
  std::string fNavOutputOverride;
};

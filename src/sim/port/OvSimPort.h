#pragma once
// The virtual beacon offered as a serial port: the port name "SIM" opens an in-process
// virtual beacon, so the program can be tried without hardware.
//
// The beacon model lives as long as the process: closing and opening the port again finds
// the same beacon, with the settings it was given and saved, as a beacon on a real line would
// be. A timer on the event loop moves the model by the wall clock every 10 ms and delivers
// what it sent; commands written to the port reach the model at once. While the port is
// closed the model stands still. A port on a stepped clock has no timer: its owner moves the
// model with Step, so hours of traffic can run in as much time as the program needs.

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>

#include "core/OvComPort.h"
#include "sim/OvSimBeacon.h"

class TOvSimPort : public TOvComPort {
 public:
  enum class TClock { Wall, Stepped };

  // A port on the given beacon model (shared by every port made for "SIM").
  explicit TOvSimPort(std::shared_ptr<TOvSimBeacon> beacon, TClock clock = TClock::Wall);
  ~TOvSimPort() override;

  bool Open(std::string& reason) override;
  void Close() override;
  void ClearBuffer(bool input, bool output) override;
  bool Connected() const override { return fConnected; }
  int InputCount() override { return static_cast<int>(fInput.size()); }
  int Read(char* buffer, int count) override;
  bool WriteStr(const std::string& text) override;

  TOvSimBeacon& Beacon() const { return *fBeacon; }
  // Moves the model to the wall clock and delivers what it sent (the timer's work).
  void Poll();
  // Moves the model on by `ms` and delivers what it sent; nothing while the port is closed.
  void Step(int64_t ms);

  static constexpr int kPollIntervalMs = 10;

 private:
  std::shared_ptr<TOvSimBeacon> fBeacon;
  TClock fClockKind;
  QTimer fTimer;
  QElapsedTimer fClock;
  int64_t fClockMs = 0;
  bool fConnected = false;
  std::string fInput;
};

// The configuration of the beacon behind "SIM": remote beacons 2 to 6, and now and then a
// request from one of them, so every page has something to show.
TOvSimConfig OvSimPortDefaultConfig();
// The shared beacon behind "SIM" (made on first use with the default configuration).
std::shared_ptr<TOvSimBeacon> OvSimPortBeacon();
// Replaces the shared beacon with a fresh one (a power cycle) of the given configuration.
void OvSimPortReset(const TOvSimConfig& config);
// Registers the port name "SIM" with the core's port registry; the program calls it at start.
bool OvRegisterSimPort();

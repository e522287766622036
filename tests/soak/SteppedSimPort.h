#pragma once
// The virtual beacon as a port whose clock the test moves: nothing happens between two
// Step calls, so an hour of the beacon's traffic can run in as much wall time as the program
// needs to take it. Commands written to the port reach the model at once; what the model says
// on a step is announced at once, as a serial port announces arriving characters.

#include <memory>
#include <string>

#include "core/OvComPort.h"

class TOvSimBeacon;

class TSteppedSimPort : public TOvComPort {
 public:
  explicit TSteppedSimPort(std::shared_ptr<TOvSimBeacon> beacon);
  ~TSteppedSimPort() override;

  bool Open(std::string& reason) override;
  void Close() override;
  void ClearBuffer(bool input, bool output) override;
  bool Connected() const override { return fConnected; }
  int InputCount() override { return static_cast<int>(fInput.size()); }
  int Read(char* buffer, int count) override;
  bool WriteStr(const std::string& text) override;

  // Moves the model on by `ms` and delivers what it said (nothing while closed).
  void Step(int64_t ms);

  // Registers the port name `name` for ports on `beacon`; the last port made is Current().
  static void Register(const std::string& name, std::shared_ptr<TOvSimBeacon> beacon);
  static TSteppedSimPort* Current();

 private:
  std::shared_ptr<TOvSimBeacon> fBeacon;
  bool fConnected = false;
  std::string fInput;
};

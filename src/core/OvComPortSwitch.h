#pragma once
// The port the application object owns: it keeps the name and framing, and at every Open
// makes the backend the name calls for (TOvComPortRegistry), hands it name and framing and
// relays its events. Closed, it behaves as a closed port of any kind.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/OvComPort.h"

class TOvComPortSwitch : public TOvComPort {
 public:
  TOvComPortSwitch() = default;
  ~TOvComPortSwitch() override;

  bool Open(std::string& reason) override;
  void Close() override;
  void ClearBuffer(bool input, bool output) override;
  bool Connected() const override;
  int InputCount() override;
  int Read(char* buffer, int count) override;
  bool WriteStr(const std::string& text) override;
  bool Transmits() const override { return !fBackend || fBackend->Transmits(); }

  // Observers of the traffic through the switch, whatever the backend (a recording): every
  // block read, and every line written that the backend took.
  std::function<void(const char* data, int count)> OnTapRead;
  std::function<void(const std::string& text)> OnTapWrite;

  // The backend in use since the last Open (nullptr before the first).
  TOvComPort* Backend() const { return fBackend.get(); }

 private:
  void Retire();
  void FreeRetired();

  std::unique_ptr<TOvComPort> fBackend;
  // Backends replaced while one of their events was running; freed once no event runs.
  std::vector<std::unique_ptr<TOvComPort>> fRetired;
  int fEventDepth = 0;
};

#pragma once
// An in-memory port for tests: opening succeeds unless a failure is set, characters fed in are
// announced at once through OnRxChar, and every write is recorded.

#include <string>
#include <vector>

#include "core/OvComPort.h"

class TOvComPortFake : public TOvComPort {
 public:
  bool Open(std::string& reason) override;
  void Close() override;
  void ClearBuffer(bool input, bool output) override;
  bool Connected() const override { return fConnected; }
  int InputCount() override { return static_cast<int>(fInput.size()); }
  int Read(char* buffer, int count) override;
  bool WriteStr(const std::string& text) override;

  // Test controls.
  // The next Open calls fail with this reason (empty: they succeed).
  void SetOpenFailure(const std::string& reason) { fOpenFailure = reason; }
  // Writes fail (return false) while set.
  void SetWriteFailure(bool fail) { fWriteFailure = fail; }
  // Characters waiting in the port before it is opened survive the open (a partial line).
  void Preload(const std::string& text) { fInput += text; }
  // Characters arriving from the other end: queued and announced with OnRxChar while open.
  void Feed(const std::string& text);
  // The port fails as a vanished device would: OnFatalError, then closes unless the handler
  // did.
  void Fail(const std::string& reason);

  const std::vector<std::string>& Writes() const { return fWrites; }
  void ClearWrites() { fWrites.clear(); }
  int OpenCount() const { return fOpenCount; }
  int CloseCount() const { return fCloseCount; }
  // The name and framing the port was last opened with.
  const std::string& OpenedName() const { return fOpenedName; }
  const TOvComFraming& OpenedFraming() const { return fOpenedFraming; }

 private:
  bool fConnected = false;
  std::string fInput;
  std::string fOpenFailure;
  bool fWriteFailure = false;
  std::vector<std::string> fWrites;
  int fOpenCount = 0;
  int fCloseCount = 0;
  std::string fOpenedName;
  TOvComFraming fOpenedFraming;
};

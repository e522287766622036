#pragma once
// A capture file opened as a port: the port name "replay:<file>" feeds the recorded RX
// characters to whoever reads the port, at their recorded pace ("replay:<file>?speed=10" ten
// times as fast, "?speed=max" as fast as they are taken). Commands written to it are taken and
// dropped (the port does not transmit, so the processor sends nothing to it). Damaged lines of
// the file are journalled once, when the replay reaches them, and the end of the replay is
// journalled and handed to the application object, which selects the previous port again.

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "core/OvComPort.h"

class TOvCaptureReplayPort : public TOvComPort {
 public:
  TOvCaptureReplayPort();
  ~TOvCaptureReplayPort() override;

  bool Open(std::string& reason) override;
  void Close() override;
  void ClearBuffer(bool input, bool output) override;
  bool Connected() const override { return fConnected; }
  int InputCount() override { return static_cast<int>(fInput.size()); }
  int Read(char* buffer, int count) override;
  bool WriteStr(const std::string& text) override;
  // A recording has nobody at the other end: nothing is sent to it.
  bool Transmits() const override { return false; }

  // Delivers what has fallen due (the timer's work).
  void Poll();
  // Everything of the file has been delivered.
  bool Finished() const { return fConnected && fNext >= fEvents.size(); }
  // The file and speed of the open replay (0 for as fast as possible).
  const std::string& FileName() const { return fFileName; }
  double Speed() const { return fSpeed; }

  // Splits "replay:<file>[?speed=<factor>|max]" (prefix and option without regard to letter
  // case). False with the reason for a name without the prefix or file, or a bad option.
  static bool ParseName(const std::string& portName, std::string& fileName, double& speed,
                        std::string& error);

  static constexpr int kPollIntervalMs = 10;
  // Most characters delivered per turn of the event loop when playing as fast as possible.
  static constexpr size_t kMaxChunk = 65536;

 private:
  // One step of the replay: RX characters, or a damaged line to report.
  struct TStep {
    int64_t PlayMs = 0;
    std::string Data;
    std::string Damage;
  };
  bool Load(const std::string& fileName, std::string& reason);
  void Report(const std::string& text);

  QTimer fTimer;
  QElapsedTimer fClock;
  bool fConnected = false;
  std::string fFileName;
  double fSpeed = 1;
  std::vector<TStep> fEvents;
  size_t fNext = 0;
  bool fEndReported = false;
  std::string fInput;
};

// Registers the prefix "replay:" with the port registry; idempotent.
bool OvRegisterReplayPort();

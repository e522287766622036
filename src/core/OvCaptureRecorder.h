#pragma once
// Records the traffic of the application's port into a capture file (see OvCaptureFormat.h):
// it taps the port switch, so it sees every block read and every command line written, over
// whatever port is open, including lines that fail to decode. Each record is written through
// as it is made. Recording carries on across closing and reopening the port.
//
// Starting and stopping are journalled; a line that cannot be written stops the recording
// with a journal error, a log line and OnFailed.

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/KvApp.h"
#include "journal/OvCaptureFormat.h"

class TOvComPortSwitch;

class TOvCaptureRecorder {
 public:
  // Taps `port` for as long as the recorder lives.
  explicit TOvCaptureRecorder(TOvComPortSwitch& port);
  ~TOvCaptureRecorder();
  TOvCaptureRecorder(const TOvCaptureRecorder&) = delete;
  TOvCaptureRecorder& operator=(const TOvCaptureRecorder&) = delete;

  // Starts recording into `fileName` (appending when it exists). The header names the port and
  // its settings: the open port's, or when the port is closed, those of the port that carries
  // the first traffic. Right after the header come the beacon's last identity and settings
  // replies that the program holds (counted in the header as held), so that a replay of a
  // recording started mid-session fills every page. A running recording is stopped first.
  // False with the reason when the file cannot be opened or written.
  bool Start(const std::string& fileName, std::string& error);
  void Stop();
  bool Active() const { return fWriter.IsOpen(); }
  // The file of the running or last recording.
  const std::string& FileName() const { return fFileName; }

  // Starts recording into the file of the switch RECORD ("/RECORD=<file>"), when given; a
  // failure is logged and shown in a message box. False when the switch is absent or failed.
  bool StartFromCmdLine(const TKvAppCmdLineParams& params);
  // The file of the switch RECORD, when present with a value.
  static std::optional<QString> CmdLineFile(const TKvAppCmdLineParams& params);

  // The recording stopped by itself because a record could not be written.
  std::function<void(const std::string& reason)> OnFailed;
  // The recording started or stopped (by request or failure).
  std::function<void()> OnChange;

 private:
  void Add(TOvCaptureDir dir, const char* data, size_t count);
  bool WriteHeader(std::string& error);
  void Changed();

  TOvComPortSwitch& fPort;
  TOvCaptureWriter fWriter;
  std::string fFileName;
  TOvCaptureHeader fHeader;
  std::vector<std::string> fHeld;  // written after the header
  bool fHeaderPending = false;
  QElapsedTimer fClock;
};

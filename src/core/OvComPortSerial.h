#pragma once
// A port on the system's serial devices through QSerialPort: real ports ("ttyUSB0" or
// "/dev/ttyUSB0") and pseudo-terminals (by full path, "/dev/pts/4").
//
// Received characters are announced from QSerialPort's readyRead. The first read, write or
// resource error while open marks the port failed: reading stops, further errors are ignored
// (a vanished device makes QSerialPort repeat its error endlessly while it still reports itself
// open) and OnFatalError follows through a queued call, after which the port closes. A missing
// DTR/RTS control (pseudo-terminals) is not an error.

#include <memory>
#include <string>

#include "core/OvComPort.h"

class QObject;
class QSerialPort;

class TOvComPortSerial : public TOvComPort {
 public:
  TOvComPortSerial();
  ~TOvComPortSerial() override;

  bool Open(std::string& reason) override;
  void Close() override;
  void ClearBuffer(bool input, bool output) override;
  bool Connected() const override;
  int InputCount() override;
  int Read(char* buffer, int count) override;
  bool WriteStr(const std::string& text) override;

 private:
  void HandleError(int error);
  // Why the open port failed, in the operator's words.
  std::string FailureReason(int error) const;
  void ReportFailure(unsigned generation);

  std::unique_ptr<QObject> fContext;  // receiver of queued calls; dropped calls die with it
  std::unique_ptr<QSerialPort> fPort;
  unsigned fGeneration = 0;  // counts the Open calls; a report queued before one is dropped
  bool fFailed = false;      // a fatal error has been seen since the last Open
  std::string fFailReason;
};

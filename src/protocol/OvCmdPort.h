#pragma once
// What the command processor needs of a serial port.

#include <functional>
#include <string>

class TOvCmdPort {
 public:
  virtual ~TOvCmdPort() = default;
  virtual bool Connected() const = 0;
  // Number of received characters waiting to be read.
  virtual int InputCount() = 0;
  // Reads up to `count` characters; returns the number read.
  virtual int Read(char* buffer, int count) = 0;
  // Writes the text; false when the write failed.
  virtual bool WriteStr(const std::string& text) = 0;
  // Whether commands go anywhere: false for a port that only plays back recorded traffic,
  // where the processor sends nothing (and journals nothing as sent).
  virtual bool Transmits() const { return true; }

  // Raised with the number of characters available; set by the processor bound to the port.
  std::function<void(int count)> OnRxChar;
};

#pragma once
// The virtual beacon on a pseudo-terminal in stepped time: the test holds the master side and
// moves the model on by steps; what the program under test writes to the slave device reaches
// the model, and what the model says is written to the master for the program to read. The
// Qt event loop runs while the terminal's buffer is full, so the program keeps reading.

#include <cstdint>
#include <functional>
#include <string>

class TOvSimBeacon;

class TSimPty {
 public:
  explicit TSimPty(TOvSimBeacon& beacon);
  ~TSimPty();
  TSimPty(const TSimPty&) = delete;
  TSimPty& operator=(const TSimPty&) = delete;

  bool Valid() const { return fMaster >= 0; }
  const std::string& SlavePath() const { return fSlavePath; }

  // Passes what the program wrote to the model, moves the model on by `ms` and writes what it
  // said to the terminal. False when the terminal refused the text.
  bool Step(int64_t ms);
  // Writes raw text to the program; false when the terminal is gone.
  bool Write(const std::string& text);
  // Passes what the program has written so far to the model.
  void Pass();
  // Closes the master: to the program, the device is gone.
  void CloseMaster();

  // Characters written to the program, and read from it, since construction.
  uint64_t Written() const { return fWritten; }
  uint64_t Read() const { return fRead; }

 private:
  TOvSimBeacon& fBeacon;
  int fMaster = -1;
  std::string fSlavePath;
  uint64_t fWritten = 0;
  uint64_t fRead = 0;
};

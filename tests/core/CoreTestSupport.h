#pragma once
// Helpers of the core tests: a pseudo-terminal whose master side plays the beacon, and the
// process's CPU time.

#include <string>

#include "support/TestLines.h"
#include "support/TestWait.h"

// CPU time (user + system) this process has used, in seconds.
double OvProcessCpuSeconds();

// A pseudo-terminal: the test holds the master, the program under test opens the slave path.
class TOvTestPty {
 public:
  TOvTestPty();
  ~TOvTestPty();
  TOvTestPty(const TOvTestPty&) = delete;
  TOvTestPty& operator=(const TOvTestPty&) = delete;

  bool Valid() const { return fMaster >= 0; }
  const std::string& SlavePath() const { return fSlavePath; }
  // Writes to the slave's reader. Only after the slave has been opened (opening makes it raw).
  bool Write(const std::string& text);
  // Everything the slave side has written so far (waits up to `timeoutMs` for the first byte).
  std::string ReadAll(int timeoutMs = 0);
  // Reads until `text` has arrived or the time is up; returns what was read.
  std::string ReadUntil(const std::string& text, int timeoutMs = 2000);
  // Closes the master: to the slave side, the device is gone.
  void CloseMaster();

 private:
  int fMaster = -1;
  std::string fSlavePath;
};

#pragma once
// Serves a virtual beacon on a pseudo-terminal: the program under test opens the slave device
// as it would a serial port.

#include <atomic>
#include <string>

#include "sim/OvSimBeacon.h"

class TOvSimPtyServer {
 public:
  explicit TOvSimPtyServer(TOvSimBeacon& beacon) : fBeacon(beacon) {}
  ~TOvSimPtyServer();

  // Creates the pseudo-terminal; false with a reason when the system refuses.
  bool Open(std::string& error);
  // The slave device to open ("/dev/pts/N").
  const std::string& DevicePath() const { return fPath; }
  // Serves until `stop` becomes true: moves the model by the wall clock, passes commands in
  // and replies out. Output waits until the first command has arrived, so nothing stale piles
  // up before a program connects.
  void Run(const std::atomic<bool>& stop);

 private:
  void Flush();

  TOvSimBeacon& fBeacon;
  int fMaster = -1;
  int fSlave = -1;  // kept open so the terminal stays up between connections
  std::string fPath;
  std::string fPending;
  bool fHostSeen = false;
};

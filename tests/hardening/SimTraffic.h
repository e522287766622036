#pragma once
// Traffic from the virtual beacon in stepped time: a rotation of the program's commands (every
// request it sends, to existing and missing beacons), with fix, USBL and transceiver reports
// and fast status reports switched on, and the remote beacons calling in. What the beacon says
// is collected as the raw character stream a serial port would deliver.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/OvCmdMsg.h"
#include "sim/OvSimBeacon.h"

class TSimTraffic {
 public:
  explicit TSimTraffic(const TOvSimConfig& config);

  TOvSimBeacon Sim;
  std::vector<std::string> SentLines;  // the command lines of the rotation sent so far

  // Runs `durationMs` of model time, sending the next command of the rotation every
  // `commandMs`, and returns everything the beacon sent meanwhile.
  std::string Run(int64_t durationMs, int64_t commandMs = 2000);

  // The next command of the rotation, for a caller that sends it its own way (through a
  // program and a serial line); Run sends them straight to the model.
  std::unique_ptr<TOvCmdMsgTx> NextCommand();

  // A configuration with busy remote beacons.
  static TOvSimConfig Busy(uint64_t seed, const TOvSimFaultRates& faults = {});

 private:
  void SendNext();
  int fNext = 0;
};

#pragma once
// Support for the acoustic and data page tests: fixes as the beacon sends them, and a tone
// output that records what it was asked to play. The application object comes from the
// shared harness.

#include <cstdint>
#include <vector>

#include "support/TestApp.h"
#include "support/TestLines.h"
#include "support/TestWait.h"
#include "ui/OvToneQueue.h"

// A fix as the beacon sends it: the ten fixed fields, then the range and position groups when
// their flags are set. Lengths in decimetres, signal strength in tenths of a dB.
struct TOvTestFix {
  uint8_t Dest = 1, Src = 2, Flags = 0, MsgType = 4;
  int16_t Rssi = 0;
  uint16_t RangeDist = 0;
  int16_t Easting = 0, Northing = 0, Depth = 0;
  void AppendTo(TOvTestBytes& bytes) const;
};

// A tone output that records what it was asked to play.
class TOvToneRecorder : public TOvToneOutput {
 public:
  std::vector<TOvTone> Started;
  int Stopped = 0;
  void Start(const TOvTone& tone) override { Started.push_back(tone); }
  void Stop() override { ++Stopped; }
};

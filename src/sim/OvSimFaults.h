#pragma once
// Line faults for tests and demonstrations: noise characters between lines, a changed hex digit,
// a line cut short, a line never sent. Each is drawn per line at its own rate from a seeded
// source, so a run can be repeated exactly.

#include <cstdint>
#include <string>

#include "sim/OvSimRandom.h"

struct TOvSimFaultRates {
  double Noise = 0.0;     // noise characters before a line (harmless to a line assembler)
  double Corrupt = 0.0;   // one hex digit of the line changed
  double Truncate = 0.0;  // the line cut short, still ended by CR LF
  double Drop = 0.0;      // the line not sent at all

  bool Any() const { return Noise > 0 || Corrupt > 0 || Truncate > 0 || Drop > 0; }
};

enum class EOvSimFault : uint8_t { None, Corrupt, Truncate, Drop };

class TOvSimFaults {
 public:
  explicit TOvSimFaults(const TOvSimFaultRates& rates = {}, uint64_t seed = 1);

  const TOvSimFaultRates& Rates() const { return fRates; }
  void SetRates(const TOvSimFaultRates& rates) { fRates = rates; }
  void SetSeed(uint64_t seed) { fRandom.Seed(seed); }

  // The text to send for one complete "$" line ending in CR LF: the line itself, or the line
  // with noise before it, or its damaged form, or nothing. A damaged line never passes the
  // receiver's checks, so each one costs the receiver exactly one decode error.
  std::string Apply(const std::string& line, EOvSimFault& fault);

  // Counters since construction.
  uint64_t Lines() const { return fLines; }
  uint64_t Count(EOvSimFault fault) const { return fCounts[static_cast<int>(fault)]; }
  uint64_t NoiseCount() const { return fNoise; }

  // True when the text after the "$" (hex digits only) forms a line whose CRC checks.
  static bool LinePasses(const std::string& hex);

 private:
  std::string Noise();
  std::string Corrupt(const std::string& line);
  std::string Truncate(const std::string& line);

  TOvSimFaultRates fRates;
  TOvSimRandom fRandom;
  uint64_t fLines = 0;
  uint64_t fCounts[4] = {0, 0, 0, 0};
  uint64_t fNoise = 0;
};

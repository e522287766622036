#include "sim/OvSimFaults.h"

#include <vector>

#include "util/KvCrc.h"
#include "util/KvHex.h"

namespace {

// Characters a line assembler ignores between lines: printable, never the sync "$".
const char kNoiseChars[] =
    "!\"%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefxyz~ ";

// Number of hex digits of a "$" line ending in CR LF.
size_t HexLen(const std::string& line) {
  return line.size() >= 3 ? line.size() - 3 : 0;
}

}  // namespace

TOvSimFaults::TOvSimFaults(const TOvSimFaultRates& rates, uint64_t seed)
    : fRates(rates), fRandom(seed) {}

std::string TOvSimFaults::Apply(const std::string& line, EOvSimFault& fault) {
  ++fLines;
  fault = EOvSimFault::None;
  if (!fRates.Any()) return line;

  std::string out;
  if (fRandom.Chance(fRates.Drop)) {
    fault = EOvSimFault::Drop;
  } else if (fRandom.Chance(fRates.Corrupt)) {
    fault = EOvSimFault::Corrupt;
    out = Corrupt(line);
  } else if (fRandom.Chance(fRates.Truncate)) {
    fault = EOvSimFault::Truncate;
    out = Truncate(line);
  } else {
    out = line;
  }
  ++fCounts[static_cast<int>(fault)];
  if (fRandom.Chance(fRates.Noise)) {
    ++fNoise;
    out = Noise() + out;
  }
  return out;
}

std::string TOvSimFaults::Noise() {
  const int n = fRandom.Range(1, 12);
  std::string s;
  for (int i = 0; i < n; ++i)
    s += kNoiseChars[fRandom.Range(0, static_cast<int>(sizeof kNoiseChars) - 2)];
  return s;
}

std::string TOvSimFaults::Corrupt(const std::string& line) {
  const size_t hexLen = HexLen(line);
  if (hexLen == 0) return line;
  std::string out = line;
  const size_t pos = 1 + static_cast<size_t>(fRandom.Range(0, static_cast<int>(hexLen) - 1));
  uint8_t old = 0;
  HexDigitValue(out[pos], old);
  // Any other digit: a single changed nibble always breaks the CRC.
  out[pos] = HexDigitChar((old + static_cast<unsigned>(fRandom.Range(1, 15))) & 0xF);
  return out;
}

std::string TOvSimFaults::Truncate(const std::string& line) {
  const size_t hexLen = HexLen(line);
  size_t keep =
      hexLen > 0 ? static_cast<size_t>(fRandom.Range(0, static_cast<int>(hexLen) - 1)) : 0;
  // A cut at a byte boundary can leave a shorter line whose last two bytes happen to be its
  // CRC; cut further until the remainder fails.
  while (keep >= 6 && LinePasses(line.substr(1, keep))) --keep;
  return line.substr(0, 1 + keep) + "\r\n";
}

bool TOvSimFaults::LinePasses(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    uint8_t hi = 0, lo = 0;
    if (!HexDigitValue(hex[i], hi) || !HexDigitValue(hex[i + 1], lo)) return false;
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  if (bytes.size() < 3) return false;
  const size_t n = bytes.size() - 2;
  const uint32_t crc = TKvCrc::CalcBuffer(bytes.data(), n, KV_CRC16_POLY) & 0xFFFF;
  return crc == static_cast<uint32_t>(bytes[n] | bytes[n + 1] << 8);
}

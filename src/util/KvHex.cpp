/*
 * Parses hexadecimal text into a signed 64-bit value, one digit at a time through HexDigitValue.
 */
#include "util/KvHex.h"

int64_t HexToIntDef(const std::string& text, int64_t def) {
  if (text.empty()) return def;
  uint64_t result = 0;
  for (char ch : text) {
    uint8_t digit;
    if (!HexDigitValue(ch, digit)) return def;
    // "7FFFFFFFFFFFFFFF" passes; "8000000000000000" gives def.
    if (result > (static_cast<uint64_t>(INT64_MAX) >> 4)) return def;  // would overflow
    result = (result << 4) | digit;
  }
  return static_cast<int64_t>(result);
}

#include "util/KvHex.h"

bool HexDigitValue(char ch, uint8_t& value) {
  if (ch >= '0' && ch <= '9') {
    value = static_cast<uint8_t>(ch - '0');
  } else if (ch >= 'A' && ch <= 'F') {
    value = static_cast<uint8_t>(ch - 'A' + 10);
  } else if (ch >= 'a' && ch <= 'f') {
    value = static_cast<uint8_t>(ch - 'a' + 10);
  } else {
    return false;
  }
  return true;
}

char HexDigitChar(unsigned nibble) {
  return "0123456789ABCDEF"[nibble & 0xFu];
}

int64_t HexToIntDef(const std::string& text, int64_t def) {
  if (text.empty()) return def;
  uint64_t result = 0;
  for (char ch : text) {
    uint8_t digit;
    if (!HexDigitValue(ch, digit)) return def;
    if (result > (static_cast<uint64_t>(INT64_MAX) >> 4)) return def;  // would overflow
    result = (result << 4) | digit;
  }
  return static_cast<int64_t>(result);
}

#pragma once
// Hexadecimal digit routines used by the wire framing.

#include <cstdint>
#include <string>

// Both digit routines are inline: every character of every line passes through one of them.

// "0".."9" give 0..9, "A".."F" and "a".."f" give 10..15; any other character returns false
// and leaves `value` untouched.
inline bool HexDigitValue(char ch, uint8_t& value) {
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

// The low four bits of `nibble` as one upper-case hexadecimal digit.
inline char HexDigitChar(unsigned nibble) {
  return "0123456789ABCDEF"[nibble & 0xFu];
}

// The text read as an unsigned hexadecimal number (digits only, at least one, value within
// the signed 64-bit range); `def` for anything else.
int64_t HexToIntDef(const std::string& text, int64_t def);

#pragma once
// Hexadecimal digit routines used by the wire framing.

#include <cstdint>
#include <string>

// "0".."9" give 0..9, "A".."F" and "a".."f" give 10..15; any other character returns false
// and leaves `value` untouched.
bool HexDigitValue(char ch, uint8_t& value);

// The low four bits of `nibble` as one upper-case hexadecimal digit.
char HexDigitChar(unsigned nibble);

// The text read as an unsigned hexadecimal number (digits only, at least one, value within
// the signed 64-bit range); `def` for anything else.
int64_t HexToIntDef(const std::string& text, int64_t def);

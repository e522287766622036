#pragma once
// Small text routines shared by the value types: trimming, ASCII case conversion, the C
// library locale's decimal separator and strict number conversion.

#include <cstdint>
#include <string>

// `text` without leading and trailing characters whose codes are 32 or less.
std::string KvTrim(const std::string& text);
// ASCII letters converted; every other byte (UTF-8 sequences included) kept.
std::string KvUpperCase(std::string text);
std::string KvLowerCase(std::string text);

// The decimal separator of the C library's current numeric locale ("." in the "C" locale).
char KvDecimalSeparator();

// The whole of `text` read as a real with the current locale's decimal separator. False (and
// `value` untouched) when the text is empty, holds anything else, or does not give a finite
// value.
bool KvTryStrToFloat(const std::string& text, double& value);

// The whole of `text` read as a decimal integer with an optional sign, within the signed
// 32-bit range; `def` for anything else.
std::int32_t KvStrToIntDef(const std::string& text, std::int32_t def);

// The whole of `text` read as a count: decimal digits only (no sign, no blanks), within the
// signed 32-bit range. False (and `value` untouched) for anything else.
bool KvTryStrToCount(const std::string& text, std::int32_t& value);

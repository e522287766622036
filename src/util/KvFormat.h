#pragma once
// printf-style formatting into std::string and the general real format.

#include <cstdint>
#include <string>

// printf-style formatting with a std::string result.
std::string KvFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The general real format: `precision` significant digits ("%.*g"), trailing zeros removed,
// "NaN" for a value that is not a number, "INF" / "-INF" for infinities. Uses the current
// C locale's decimal separator.
std::string KvFormatReal(double value, int precision = 15);

// Rounded to the nearest integer with halves to the even neighbour; saturates outside the
// 64-bit range and gives 0 for NaN.
int64_t KvRoundEven(double value);

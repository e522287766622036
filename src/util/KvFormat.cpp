/*
 * Formats text for display. KvFormat renders printf arguments into a std::string, KvFormatReal
 * writes a real in general form with the locale's decimal separator, and KvRoundEven forwards to
 * KvRound for 64-bit integers.
 */
#include "util/KvFormat.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "util/KvRound.h"
#include "util/KvText.h"

std::string KvFormat(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The first vsnprintf uses up args, so the second pass reads this copy; that pass runs only for
  // results of 256 bytes or more.
  va_copy(copy, args);
  char small[256];
  const int needed = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string result;
  if (needed < 0) {
    va_end(copy);
    return result;
  }
  if (static_cast<size_t>(needed) < sizeof small) {
    result.assign(small, static_cast<size_t>(needed));
  } else {
    // Sized one byte larger for the terminator that vsnprintf writes, then cut back: needed 300
    // gives a buffer of 301, then a length of 300.
    result.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(&result[0], result.size(), fmt, copy);
    result.resize(static_cast<size_t>(needed));
  }
  va_end(copy);
  return result;
}

std::string KvFormatReal(double value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Precision is kept within 1..17, so 0 gives one digit and 20 gives 17.
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  // The text of "%.*g" (trailing zeros and a bare decimal point dropped) at a fraction of the
  // C library's cost: a USBL report formats hundreds of samples.
  char text[64];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
  std::string result(text, r.ptr);
  const char separator = KvDecimalSeparator();
  if (separator != '.') {
    const std::size_t dot = result.find('.');
    if (dot != std::string::npos) result[dot] = separator;
  }
  return result;
}

int64_t KvRoundEven(double value) {
  return KvRound<int64_t>(value);
}

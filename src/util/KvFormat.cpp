#include "util/KvFormat.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "util/KvRound.h"

std::string KvFormat(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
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
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  // "%g" already drops trailing zeros and a bare decimal point.
  return KvFormat("%.*g", precision, value);
}

int64_t KvRoundEven(double value) {
  return KvRound<int64_t>(value);
}

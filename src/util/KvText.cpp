/*
 * Text helpers that work on bytes: trimming control characters and spaces, ASCII-only case
 * changes, and strict number parsing. The parsers accept input only when the whole string is
 * consumed. Integer parsing is done by hand so the range and the sign rules are exact. Float
 * parsing uses strtod, which follows the C numeric locale that KvDecimalSeparator reports.
 */
#include "util/KvText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

std::string KvTrim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

std::string KvUpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string KvLowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

char KvDecimalSeparator() {
  const std::lconv* lc = std::localeconv();
  return lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
}

bool KvTryStrToFloat(const std::string& text, double& value) {
  // strtod would silently skip a leading blank, so a blank first character is refused here.
  if (text.empty() || static_cast<unsigned char>(text[0]) <= 32) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  // Any unread tail makes the input fail, so "1.5x" fails. Infinities and NaN are also rejected.
  if (end != begin + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::int32_t KvStrToIntDef(const std::string& text, std::int32_t def) {
  std::size_t i = 0;
  bool negative = false;
  // At most one sign is taken, and a sign with no digits after it returns def.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return def;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return def;
    v = v * 10 + (text[i] - '0');
    // The bound is 2^31 so that "-2147483648" can still be read. Larger magnitudes fail early,
    // before the int64 could overflow.
    if (v > std::int64_t{2147483648}) return def;
  }
  if (negative) v = -v;
  // Catches +2147483648, which passed the magnitude check only because of the negative case.
  if (v > std::int64_t{2147483647}) return def;
  return static_cast<std::int32_t>(v);
}

bool KvTryStrToCount(const std::string& text, std::int32_t& value) {
  // Requiring a digit first rules out a sign or a blank.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const std::int32_t v = KvStrToIntDef(text, -1);
  // The -1 default marks a failed read, since no valid count is negative.
  if (v < 0) return false;
  value = v;
  return true;
}

#pragma once
// Small text helpers of the application core: blanks trimmed, ASCII letter case ignored.

#include <algorithm>
#include <cctype>
#include <string>

// The text without leading and trailing characters up to and including the space.
inline std::string OvTrim(const std::string& text) {
  const auto blank = [](unsigned char ch) { return ch <= ' '; };
  auto first = std::find_if_not(text.begin(), text.end(), blank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

inline std::string OvUpper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Equal without regard to ASCII letter case.
inline bool OvSameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && OvUpper(a) == OvUpper(b);
}

// `text` begins with `prefix`, without regard to ASCII letter case.
inline bool OvStartsText(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && OvSameText(text.substr(0, prefix.size()), prefix);
}

#include "util/KvCmdLine.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Takes the next argument from `s` starting at `pos`; false when there is none.
bool NextToken(const std::string& s, std::size_t& pos, std::string& token) {
  token.clear();
  const std::size_t n = s.size();
  while (pos < n && IsBlank(s[pos])) ++pos;
  if (pos >= n) return false;
  bool quoted = false;
  while (pos < n) {
    const char c = s[pos];
    if (!quoted && IsBlank(c)) break;
    if (c == '\\') {
      std::size_t run = 0;
      while (pos < n && s[pos] == '\\') {
        ++run;
        ++pos;
      }
      if (pos < n && s[pos] == '"') {
        token.append(run / 2, '\\');
        if (run % 2 == 1) {
          token += '"';
          ++pos;
        }
        // With an even run the quote stays and toggles quoting below.
      } else {
        token.append(run, '\\');
      }
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
    } else {
      token += c;
    }
    ++pos;
  }
  return true;
}

}  // namespace

std::vector<std::string> KvTokenizeCmdLine(const std::string& cmdLine) {
  std::vector<std::string> tokens;
  std::size_t pos = 0;
  std::string token;
  while (NextToken(cmdLine, pos, token)) tokens.push_back(token);
  return tokens;
}

std::string KvQuoteCmdArg(const std::string& arg) {
  const bool plain = !arg.empty() && std::none_of(arg.begin(), arg.end(),
                                                  [](char c) { return IsBlank(c) || c == '"'; });
  if (plain) return arg;
  std::string out = "\"";
  std::size_t run = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++run;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped by one more.
    out.append(c == '"' ? 2 * run + 1 : run, '\\');
    out += c;
    run = 0;
  }
  out.append(2 * run, '\\');  // before the closing quote
  out += '"';
  return out;
}

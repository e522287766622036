// Fuzz target: the log file reader (KvLogEntryLines, KvLogLineNumber).
//
// Input: the bytes of a log file. Every entry line read must be a single trimmed line, a
// file written back from the entries (a header, an empty line, one entry a line) must read
// into the same entries, and a line number must be what the digits before the comma say.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTools.h"
#include "util/KvLogText.h"

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The number must be the value of the digits before the first comma, or -1 when there are
// none, anything else stands there, or the value is beyond the 32-bit range.
void CheckLineNumber(const std::string& line) {
  const int n = KvLogLineNumber(line);
  const size_t comma = line.find(',');
  const std::string prefix = comma == std::string::npos ? std::string() : line.substr(0, comma);
  const bool digits =
      !prefix.empty() && prefix.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) {
    OV_FUZZ_CHECK(n == -1);
    return;
  }
  const size_t lead = prefix.find_first_not_of('0');
  const std::string value = lead == std::string::npos ? "0" : prefix.substr(lead);
  if (value.size() > 10 || (value.size() == 10 && value > "2147483647")) {
    OV_FUZZ_CHECK(n == -1);
  } else {
    OV_FUZZ_CHECK(n >= 0 && std::to_string(n) == value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool cut : {false, true}) {
    const std::vector<std::string> lines = KvLogEntryLines(text, cut);
    OV_FUZZ_CHECK(lines.size() <= size);
    std::string written = "HEADER\r\n\r\n";
    for (const std::string& line : lines) {
      OV_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
      OV_FUZZ_CHECK(line.empty() || (!IsBlank(line.front()) && !IsBlank(line.back())));
      written += line + "\r\n";

      CheckLineNumber(line);
    }
    OV_FUZZ_CHECK(KvLogEntryLines(written, false) == lines);
  }
  return 0;
}

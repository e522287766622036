/*
 * Splits log text into trimmed entry lines, skipping the header or a partial first line, and reads
 * the number that opens an entry.
 */
#include "util/KvLogText.h"

#include <limits>

#include "util/KvText.h"

std::vector<std::string> KvLogEntryLines(const std::string& text, bool cut) {
  std::vector<std::string> lines;
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Of a complete file, everything up to the first empty line is the header.
  bool inHeader = !cut;
  bool first = true;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    if (inHeader) {
      // The empty line that ends the header is consumed and not returned.
      if (end == pos) inHeader = false;
    } else if (!(cut && first)) {
      lines.push_back(KvTrim(text.substr(pos, end - pos)));
    }
    first = false;
    // CR LF steps two characters and a lone CR or LF one, so "a\r\n\r\nb" yields an empty line
    // between a and b.
    pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

int KvLogLineNumber(const std::string& line) {
  const std::size_t comma = line.find(',');
  if (comma == 0 || comma == std::string::npos) return -1;
  long long n = 0;
  for (std::size_t i = 0; i < comma; ++i) {
    const char c = line[i];
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    // Checked after each digit, so n never grows past ten times the int limit.
    if (n > std::numeric_limits<int>::max()) return -1;
  }
  return static_cast<int>(n);
}

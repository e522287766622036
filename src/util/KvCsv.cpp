/*
 * Builds CSV lines: KvCsvJoin passes each cell to KvCsvAppend, which puts the separator before
 * every cell but the first and quotes the cell through KvCsvQuote.
 */
#include "util/KvCsv.h"

std::string KvCsvQuote(const std::string& cell, char separator) {
  if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
    return cell;
  }
  std::string quoted;
  quoted.reserve(cell.size() + 2);
  quoted += '"';
  for (char c : cell) {
    // Each quote is doubled, so a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void KvCsvAppend(std::string& line, const std::string& cell, bool first, char separator) {
  if (!first) line += separator;
  line += KvCsvQuote(cell, separator);
}

std::string KvCsvJoin(const std::vector<std::string>& cells, char separator) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) KvCsvAppend(line, cells[i], i == 0, separator);
  return line;
}

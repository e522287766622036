#pragma once
// Comma-separated lines that spreadsheets read back cell for cell: a cell that holds the
// separator, a double quote, CR or LF is put in double quotes, with each double quote inside
// doubled; any other cell is written as it is.

#include <string>
#include <vector>

// `cell` ready to stand between separators.
std::string KvCsvQuote(const std::string& cell, char separator = ',');

// The cells, each quoted as needed, joined by the separator (no line end).
std::string KvCsvJoin(const std::vector<std::string>& cells, char separator = ',');

// Appends `cell`, quoted as needed, to `line`; a separator goes first unless `first`.
void KvCsvAppend(std::string& line, const std::string& cell, bool first = false,
                 char separator = ',');

#pragma once
// Reading the text of an application log file: a header block ended by the first empty line,
// then one entry a line ("<number>, <time>, <type>, <message>").

#include <string>
#include <vector>

// The entry lines of `text`, each trimmed of characters with codes of 32 or less. A leading
// UTF-8 byte order mark is skipped; lines end at CR LF, CR or LF. The header is skipped; when
// `cut` says the text is the newest part of a longer file, the header is gone already and only
// the first line (a partial one) is dropped.
std::vector<std::string> KvLogEntryLines(const std::string& text, bool cut);

// The number before the first comma of an entry line, or -1 when there is none (only decimal
// digits count, within the signed 32-bit range).
int KvLogLineNumber(const std::string& line);

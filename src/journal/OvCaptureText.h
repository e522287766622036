#pragma once
// Journal wording for the contents of a capture file, shared by the replay port and the
// command-line decoder. Plain C++ without Qt.

#include <string>

#include "journal/OvJournalText.h"

// "line <n> is damaged and has been skipped." or, for a last line cut short,
// "line <n> is cut short and has been skipped."
std::string OvCaptureDamageText(int lineNo, bool cut);

// The entry for a command line the program wrote, as recorded: a JRNL_TX entry
// "Transmitted <CID> command" (the identifier read from the line's first byte; "Transmitted
// data" when the line has none) and the line without its CR LF.
TOvJournalText OvCaptureTxText(const std::string& line);

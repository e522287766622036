/*
 * Produces the journal wording for capture contents: the message for a skipped line, and the TX
 * entry for a recorded command line.
 */
#include "journal/OvCaptureText.h"

#include "protocol/OvCmdDefs.h"
#include "util/KvFormat.h"
#include "util/KvHex.h"

std::string OvCaptureDamageText(int lineNo, bool cut) {
  return KvFormat(cut ? "line %d is cut short and has been skipped."
                      : "line %d is damaged and has been skipped.",
                  lineNo);
}

TOvJournalText OvCaptureTxText(const std::string& line) {
  std::string text = line;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  TOvJournalText entry;
  entry.Type = JRNL_TX;
  uint8_t high = 0;
  uint8_t low = 0;
  // A line starting with '#' and two hex digits names a command; for "#0201A0" the digits 0 and 2
  // give command identifier 0x02. Anything else is reported as plain data.
  if (text.size() >= 3 && text[0] == '#' && HexDigitValue(text[1], high) &&
      HexDigitValue(text[2], low)) {
    const auto cid = static_cast<EOvCmdId>((high << 4) | low);
    entry.Lines.push_back("Transmitted " + TOvCmdDefs::GetCmdIdString(cid) + " command");
  } else {
    entry.Lines.push_back("Transmitted data");
  }
  entry.Lines.push_back("Transmitted Data = \"" + text + "\"");
  return entry;
}

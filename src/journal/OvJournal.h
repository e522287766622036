#pragma once
// The journal: the operator's running record of the link with the beacon. The application
// object raises one event per entry; the receiver (the journal page) keeps and shows them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/OvCmdMsg.h"

enum TOvJournalType : uint8_t {
  JRNL_INFO = 0,   // the port opened or closed, a settings write or reset succeeded
  JRNL_ERROR = 1,  // an error
  JRNL_TX = 2,     // a command sent
  JRNL_RX = 3,     // a reply or report received
};

// One entry as its receiver stores it.
struct TOvJournalEntry {
  std::string EntryCaption;                              // the first line
  std::chrono::system_clock::time_point EntryTimestamp;  // taken by the receiver on arrival
  TOvJournalType EntryType = JRNL_INFO;
  std::vector<std::string> Notes;  // the further lines, possibly none
  // A decoded received line whose notes are made only when asked for (OvJournalNotes): the
  // line and the message class that decodes it, Notes then empty. Most entries are never
  // looked at, and a report's notes (a line per field) are costly to make.
  std::string RxLine;
  TOvCmdMsgRxClass RxClass = nullptr;
};

// Receives one entry: element 0 of termMsgs is the caption, the others are the notes.
using TOvJournalAddEvent =
    std::function<void(TOvJournalType termType, const std::vector<std::string>& termMsgs)>;

// Receives one entry whole, as the application object makes it for a decoded received line:
// caption, type and received line; the receiver stamps the time.
using TOvJournalEntryEvent = std::function<void(TOvJournalEntry entry)>;

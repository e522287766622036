#pragma once
// The journal entries of the command processor's traffic: one per line received (decoded or
// rejected) and one per command sent. Shared by the application object and the command-line
// decoder, so both word the traffic alike.

#include <string>
#include <vector>

#include "journal/OvJournal.h"
#include "protocol/OvCmdMsg.h"
#include "protocol/OvCmdProc.h"

// One journal entry: its kind and its lines (caption first, then the notes).
struct TOvJournalText {
  TOvJournalType Type = JRNL_INFO;
  std::vector<std::string> Lines;
};

// The entry for the processor's decode event: a JRNL_ERROR entry holding the report text when
// the line was rejected; otherwise a JRNL_RX entry "Received <CID> command", the length, the
// received characters and the message's field lines.
TOvJournalText OvJournalDecodeText(const TOvCmdProcDecodeParams& params);

// The entry of a decoded received line with its notes left to be made (OvJournalNotes): the
// caption of OvJournalDecodeText, the line and the class that decodes it.
TOvJournalEntry OvJournalRxEntry(const TOvCmdMsgRx& msg, TOvCmdMsgRxClass cls);
// The notes of an entry: those it holds, or for a received line, the lines OvJournalDecodeText
// gives after the caption.
std::vector<std::string> OvJournalNotes(const TOvJournalEntry& entry);

// The entry for the processor's send event: a JRNL_TX entry "Transmitted <CID> command", the
// transmitted line without CR LF and the message's field lines.
TOvJournalText OvJournalSendText(TOvCmdMsgTx& msg);

// The display word of a journal kind: "INFO", "ERROR", "TX MSG", "RX MSG".
const char* OvJournalTypeString(TOvJournalType type);

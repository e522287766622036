/*
 * Builds journal entries from the command processor's decode and send events. It also makes a
 * received entry's notes on demand by decoding the stored line again. RxCaption and AddRxNotes are
 * shared, so an entry decoded at once and a deferred one read alike.
 */
#include "journal/OvJournalText.h"

#include "protocol/OvCmdDefs.h"
#include "util/KvFormat.h"

namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void AddFields(TOvJournalText& entry, const TOvCmdMsg& msg) {
  const auto& fields = msg.GetFields();
  entry.Lines.insert(entry.Lines.end(), fields.begin(), fields.end());
}

std::string RxCaption(const TOvCmdMsgRx& msg) {
  return "Received " + TOvCmdDefs::GetCmdIdString(msg.CmdId()) + " command";
}

// The notes of a decoded received message: its length, its characters and its field lines.
void AddRxNotes(std::vector<std::string>& lines, const TOvCmdMsgRx& msg) {
  lines.push_back("Received Len = " + KvFormat("%u bytes (in %u chars)",
                                               static_cast<unsigned>(msg.DecodeMsgBytes()),
                                               static_cast<unsigned>(msg.DecodeMsgStr().size())));
  lines.push_back("Received Data = " + Quoted(msg.DecodeMsgStr()));
  const auto& fields = msg.GetFields();
  lines.insert(lines.end(), fields.begin(), fields.end());
}

}  // namespace

TOvJournalText OvJournalDecodeText(const TOvCmdProcDecodeParams& params) {
  TOvJournalText entry;
  const TOvCmdMsgRx* msg = params.MsgRx;
  // A rejected line, or a decode event without a message, yields a one-line error entry holding
  // only the processor's status text.
  if (params.Status != cdec_OK || msg == nullptr) {
    entry.Type = JRNL_ERROR;
    entry.Lines.push_back(params.StatusStr);
    return entry;
  }
  entry.Type = JRNL_RX;
  entry.Lines.push_back(RxCaption(*msg));
  AddRxNotes(entry.Lines, *msg);
  return entry;
}

TOvJournalEntry OvJournalRxEntry(const TOvCmdMsgRx& msg, TOvCmdMsgRxClass cls) {
  TOvJournalEntry entry;
  entry.EntryType = JRNL_RX;
  entry.EntryCaption = RxCaption(msg);
  // Notes stay empty; only the received characters and the class are kept for OvJournalNotes to
  // use later.
  entry.RxLine = msg.DecodeMsgStr();
  entry.RxClass = cls;
  return entry;
}

std::vector<std::string> OvJournalNotes(const TOvJournalEntry& entry) {
  // An entry without a class returns a copy of its stored notes.
  if (entry.RxClass == nullptr) return entry.Notes;
  // Calling RxClass makes a fresh message object, which is freed once the notes are made.
  const std::unique_ptr<TOvCmdMsgRx> msg = entry.RxClass();
  // The line was decoded once already: it decodes alike again, field lines included.
  msg->DecodeStr(entry.RxLine, 0);
  std::vector<std::string> notes;
  AddRxNotes(notes, *msg);
  return notes;
}

TOvJournalText OvJournalSendText(TOvCmdMsgTx& msg) {
  TOvJournalText entry;
  entry.Type = JRNL_TX;
  // Encoding again gives the line just written and rebuilds the field lines with it.
  const std::string line = msg.EncodeStr(false);
  entry.Lines.push_back("Transmitted " + TOvCmdDefs::GetCmdIdString(msg.CmdId()) + " command");
  entry.Lines.push_back("Transmitted Data = " + Quoted(line));
  AddFields(entry, msg);
  return entry;
}

const char* OvJournalTypeString(TOvJournalType type) {
  switch (type) {
    case JRNL_INFO:
      return "INFO";
    case JRNL_ERROR:
      return "ERROR";
    case JRNL_TX:
      return "TX MSG";
    case JRNL_RX:
      return "RX MSG";
  }
  // Reached for any value outside the four kinds.
  return "UNKNOWN";
}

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

}  // namespace

TOvJournalText OvJournalDecodeText(const TOvCmdProcDecodeParams& params) {
  TOvJournalText entry;
  const TOvCmdMsgRx* msg = params.MsgRx;
  if (params.Status != cdec_OK || msg == nullptr) {
    entry.Type = JRNL_ERROR;
    entry.Lines.push_back(params.StatusStr);
    return entry;
  }
  entry.Type = JRNL_RX;
  entry.Lines.push_back("Received " + TOvCmdDefs::GetCmdIdString(msg->CmdId()) + " command");
  entry.Lines.push_back("Received Len = " +
                        KvFormat("%u bytes (in %u chars)",
                                 static_cast<unsigned>(msg->DecodeMsgBytes()),
                                 static_cast<unsigned>(msg->DecodeMsgStr().size())));
  entry.Lines.push_back("Received Data = " + Quoted(msg->DecodeMsgStr()));
  AddFields(entry, *msg);
  return entry;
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
  return "UNKNOWN";
}

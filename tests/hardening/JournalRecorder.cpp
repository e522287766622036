/*
 * Wires the recorder's processor: the program's received message classes are registered, each
 * routed to Handle, which keeps the decoded line, and every decode event becomes a journal entry.
 */
#include "JournalRecorder.h"

#include "messages/OvCmdMsgRegister.h"

TJournalRecorder::TJournalRecorder() {
  OvRegisterRxMessages(Proc);
  size_t count = 0;
  const TOvRxMessageClass* classes = OvRxMessageClasses(count);
  for (size_t i = 0; i < count; ++i)
    Proc.RegisterHandler(classes[i].CmdId,
                         TOvCmdProcExecuteDelegate(this, &TJournalRecorder::Handle));
  Proc.OnDecode = [this](const TOvCmdProcDecodeParams& params) {
    Entries.push_back(OvJournalDecodeText(params));
    // The comparison adds 1 only for error entries.
    Errors += Entries.back().Type == JRNL_ERROR;
  };
}

void TJournalRecorder::Handle(const TOvCmdProcExecuteParams& params) {
  DispatchedLines.push_back(params.MsgRx->DecodeMsgStr());
}

bool operator==(const TOvJournalText& a, const TOvJournalText& b) {
  return a.Type == b.Type && a.Lines == b.Lines;
}

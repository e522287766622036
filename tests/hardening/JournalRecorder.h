#pragma once
// A command processor holding the program's received message classes, recording the journal
// entry of every decode event (as the application object words them) and every dispatch.

#include <cstddef>
#include <string>
#include <vector>

#include "journal/OvJournalText.h"
#include "protocol/OvCmdProc.h"

class TJournalRecorder {
 public:
  TJournalRecorder();

  TOvCmdProc Proc;
  std::vector<TOvJournalText> Entries;       // one per decode event, in order
  std::vector<std::string> DispatchedLines;  // the line of every message handed to a handler
  size_t Errors = 0;                         // JRNL_ERROR entries

  void Feed(const std::string& data) { Proc.DecodeChars(data.data(), data.size()); }

 private:
  void Handle(const TOvCmdProcExecuteParams& params);
};

bool operator==(const TOvJournalText& a, const TOvJournalText& b);

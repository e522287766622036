#pragma once
// The command-processor handlers a page registers: added to the application object's
// processor, and removed again when the page is destroyed, so that a page freed while the
// processor lives on leaves no handler behind that would call into freed memory.

#include <utility>
#include <vector>

#include "protocol/OvCmdProc.h"

class TOvAcousticHandlers {
 public:
  TOvAcousticHandlers() = default;
  ~TOvAcousticHandlers() { Clear(); }
  TOvAcousticHandlers(const TOvAcousticHandlers&) = delete;
  TOvAcousticHandlers& operator=(const TOvAcousticHandlers&) = delete;

  // Registers with the application object's processor; nothing without one.
  void Add(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate);
  // Removes every handler added (if the processor they went to still exists).
  void Clear();
  int Count() const { return static_cast<int>(fHandlers.size()); }

 private:
  TOvCmdProc* fProc = nullptr;
  std::vector<std::pair<EOvCmdId, TOvCmdProcExecuteDelegate>> fHandlers;
};

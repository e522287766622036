/*
 * Registers delegates with the application's command processor and remembers each one, so that
 * Clear can unregister them while that processor is still the current one.
 */
#include "ui/OvCmdHandlers.h"

#include "core/OvApp.h"

bool TOvCmdHandlers::Add(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate) {
  TOvCmdProc* proc = OvApp ? OvApp->CmdProc() : nullptr;
  if (proc == nullptr) return false;
  if (fProc != nullptr && fProc != proc) Clear();
  fProc = proc;
  if (!fProc->RegisterHandler(cid, delegate)) return false;
  fHandlers.emplace_back(cid, delegate);
  return true;
}

void TOvCmdHandlers::Clear() {
  if (fProc != nullptr && OvApp != nullptr && OvApp->CmdProc() == fProc)
    for (const auto& [cid, delegate] : fHandlers) fProc->UnregisterHandler(cid, delegate);
  fHandlers.clear();
  fProc = nullptr;
}

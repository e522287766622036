/*
 * Registers command handlers with the application's current processor and records only those it
 * accepts. When the processor changes, the old records are dropped. Clear unregisters only while
 * the recorded processor is still the application's.
 */
#include "ui/OvAcousticHandlers.h"

#include "core/OvApp.h"

void TOvAcousticHandlers::Add(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate) {
  TOvCmdProc* proc = OvApp ? OvApp->CmdProc() : nullptr;
  if (proc == nullptr) return;
  if (fProc != nullptr && fProc != proc) Clear();
  fProc = proc;
  if (fProc->RegisterHandler(cid, delegate)) fHandlers.emplace_back(cid, delegate);
}

void TOvAcousticHandlers::Clear() {
  if (fProc != nullptr && OvApp != nullptr && OvApp->CmdProc() == fProc)
    for (const auto& [cid, delegate] : fHandlers) fProc->UnregisterHandler(cid, delegate);
  fHandlers.clear();
  fProc = nullptr;
}

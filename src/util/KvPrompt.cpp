/*
 * Holds the process-wide prompt pointer and falls back to a do-nothing prompt whenever none is
 * installed.
 */
#include "util/KvPrompt.h"

namespace {

class TSilentPrompt : public TKvPrompt {
 public:
  void ShowMessage(TKvPromptKind, const std::string&) override {}
};

TSilentPrompt gSilent;
TKvPrompt* gPrompt = nullptr;

}  // namespace

// Null selects the silent instance.
TKvPrompt& KvPrompt() { return gPrompt ? *gPrompt : gSilent; }

TKvPrompt* KvSetPrompt(TKvPrompt* prompt) {
  TKvPrompt* previous = gPrompt;
  gPrompt = prompt;
  return previous;
}

#pragma once
// Operator messages raised below the user interface.
//
// Lower layers (message decoding, the application object) sometimes have to tell the operator
// something: a status report group that failed to read, the result of a settings write, a port
// that cannot be opened. They do it through this small interface so they never depend on a
// widget toolkit. The window implements it with message boxes (shown without a nested event
// loop in the receive path), the command-line tools print the text, and tests record the calls.

#include <string>

enum class TKvPromptKind { Information, Warning, Error };

class TKvPrompt {
 public:
  virtual ~TKvPrompt() = default;
  // Shows a message with an OK button. Must not block the caller in a nested event loop.
  virtual void ShowMessage(TKvPromptKind kind, const std::string& text) = 0;
};

// The process-wide prompt. Returns a prompt that discards everything when none is installed,
// so callers never need to check.
TKvPrompt& KvPrompt();
// Installs a prompt (not owned) and returns the previous one; nullptr restores the silent one.
TKvPrompt* KvSetPrompt(TKvPrompt* prompt);

// Shorthands used throughout the program.
inline void KvShowInfo(const std::string& text) {
  KvPrompt().ShowMessage(TKvPromptKind::Information, text);
}
inline void KvShowError(const std::string& text) {
  KvPrompt().ShowMessage(TKvPromptKind::Error, text);
}

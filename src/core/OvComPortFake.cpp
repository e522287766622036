/*
 * A test port kept in memory: Open and Close only flip the connected flag and raise their events,
 * Feed queues characters that Read drains, and writes are collected.
 */
#include "core/OvComPortFake.h"

#include <algorithm>

bool TOvComPortFake::Open(std::string& reason) {
  // Closing first makes a reopen raise OnAfterClose before OnAfterOpen. OpenCount grows even when
  // the open then fails.
  Close();
  ++fOpenCount;
  if (!fOpenFailure.empty()) {
    reason = fOpenFailure;
    return false;
  }
  fConnected = true;
  fOpenedName = PortName();
  fOpenedFraming = Framing();
  DoAfterOpen();
  return true;
}

void TOvComPortFake::Close() {
  if (!fConnected) return;
  fConnected = false;
  ++fCloseCount;
  DoAfterClose();
}

void TOvComPortFake::ClearBuffer(bool input, bool /*output*/) {
  if (input) fInput.clear();
}

int TOvComPortFake::Read(char* buffer, int count) {
  const int n = std::min(count, static_cast<int>(fInput.size()));
  if (n <= 0) return 0;
  std::copy_n(fInput.begin(), n, buffer);
  fInput.erase(0, static_cast<size_t>(n));
  return n;
}

bool TOvComPortFake::WriteStr(const std::string& text) {
  if (!fConnected || fWriteFailure) return false;
  fWrites.push_back(text);
  return true;
}

void TOvComPortFake::Feed(const std::string& text) {
  fInput += text;
  // The count passed on is everything queued, including preloaded or unread characters, not only
  // the new text.
  if (fConnected && !fInput.empty()) DoRxChar(static_cast<int>(fInput.size()));
}

void TOvComPortFake::Fail(const std::string& reason) {
  if (!fConnected) return;
  DoFatalError(reason);
  // Close does nothing when the handler already closed the port.
  Close();
}

/*
 * Bridges the beacon model and a pseudo-terminal master the test owns: Pass hands the program's
 * output to the model, Step or Write sends the model's output back, and both directions are
 * counted so callers can tell when each side has read everything.
 */
#include "SimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "sim/OvSimBeacon.h"
#include "support/TestWait.h"

TSimPty::TSimPty(TOvSimBeacon& beacon) : fBeacon(beacon) {
  fMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fMaster < 0) return;
  // Unless grantpt and unlockpt both succeed there is no usable slave, so the master is closed and
  // Valid reports false.
  const char* name = grantpt(fMaster) == 0 && unlockpt(fMaster) == 0 ? ptsname(fMaster) : nullptr;
  if (name == nullptr) {
    CloseMaster();
    return;
  }
  fSlavePath = name;
}

TSimPty::~TSimPty() {
  CloseMaster();
}

void TSimPty::Pass() {
  if (fMaster < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fMaster, buffer, sizeof buffer);
    if (n <= 0) break;
    fRead += static_cast<uint64_t>(n);
    fBeacon.Receive(buffer, static_cast<size_t>(n));
  }
}

bool TSimPty::Step(int64_t ms) {
  Pass();
  fBeacon.Advance(ms);
  return Write(fBeacon.TakeOutput());
}

bool TSimPty::Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    if (fMaster < 0) return false;
    const ssize_t n = ::write(fMaster, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      fWritten += static_cast<uint64_t>(n);
      continue;
    }
    // Only EAGAIN means a full buffer worth waiting on; any other error, or a zero write, gives
    // up.
    if (n == 0 || errno != EAGAIN) return false;
    // The terminal is full: the program reads while the event loop runs.
    const auto writable = [this] {
      pollfd pfd{fMaster, POLLOUT, 0};
      return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLOUT) != 0;
    };
    if (!OvWaitFor(writable, 5000)) return false;
  }
  return true;
}

void TSimPty::CloseMaster() {
  if (fMaster >= 0) ::close(fMaster);
  fMaster = -1;
}

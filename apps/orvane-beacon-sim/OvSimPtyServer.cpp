/*
 * Bridges the beacon model to a pseudo-terminal that another program opens like a serial port.
 * Open creates the master side, makes it non-blocking and opens the slave in raw mode. Run then
 * loops until stopped: it feeds bytes read from the master into the beacon, advances the model by
 * elapsed wall-clock milliseconds, queues the model's output once a host has spoken, and Flush
 * writes as much of the queue as the terminal takes.
 */
#include "OvSimPtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {
// Output that nobody reads is dropped beyond this size rather than held without end.
constexpr size_t kMaxPending = 64 * 1024;
}  // namespace

// The slave is kept open by this object for its whole lifetime and closed only here, before the
// master.
TOvSimPtyServer::~TOvSimPtyServer() {
  if (fSlave >= 0) close(fSlave);
  if (fMaster >= 0) close(fMaster);
}

bool TOvSimPtyServer::Open(std::string& error) {
  // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
  fMaster = posix_openpt(O_RDWR | O_NOCTTY);
  if (fMaster < 0 || grantpt(fMaster) != 0 || unlockpt(fMaster) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ptsname(fMaster);
  if (name == nullptr) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  fPath = name;
  // Non-blocking, so that the read in Run and the write in Flush never stall the loop.
  fcntl(fMaster, F_SETFL, fcntl(fMaster, F_GETFL) | O_NONBLOCK);
  // Raw mode at once: an echoing terminal would hand our own replies back to us.
  fSlave = open(fPath.c_str(), O_RDWR | O_NOCTTY);
  if (fSlave < 0) {
    error = std::string("cannot open ") + fPath + ": " + std::strerror(errno);
    return false;
  }
  termios tio{};
  tcgetattr(fSlave, &tio);
  cfmakeraw(&tio);
  cfsetispeed(&tio, B115200);
  cfsetospeed(&tio, B115200);
  tcsetattr(fSlave, TCSANOW, &tio);
  return true;
}

void TOvSimPtyServer::Run(const std::atomic<bool>& stop) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  char buf[4096];
  while (!stop.load()) {
    pollfd pfd{fMaster, POLLIN, 0};
    // The 10 ms poll timeout bounds each turn, so the model advances and the stop flag is checked
    // at least that often.
    const int ready = poll(&pfd, 1, 10);
    if (ready > 0 && (pfd.revents & POLLIN) != 0) {
      const ssize_t n = read(fMaster, buf, sizeof buf);
      if (n > 0) {
        fHostSeen = true;
        fBeacon.Receive(buf, static_cast<size_t>(n));
      }
    }
    const auto now = Clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    if (ms > 0) {
      fBeacon.Advance(ms);
      // Only whole milliseconds are consumed; the remainder carries into the next turn. With 12.7
      // ms elapsed, Advance gets 12 and `last` moves 12 ms, leaving 0.7 ms.
      last += std::chrono::milliseconds(ms);
    }
    // Output is taken every turn even before a host is seen, and discarded then, so it does not
    // pile up inside the model either.
    std::string out = fBeacon.TakeOutput();
    if (fHostSeen) fPending += out;
    // Only the newest 64 KiB is kept. A 70000-byte queue loses its oldest 70000 - 65536 = 4464
    // bytes.
    if (fPending.size() > kMaxPending) fPending.erase(0, fPending.size() - kMaxPending);
    Flush();
  }
}

void TOvSimPtyServer::Flush() {
  while (!fPending.empty()) {
    const ssize_t n = write(fMaster, fPending.data(), fPending.size());
    // An error also ends this attempt; what remains stays queued for the next turn.
    if (n <= 0) return;  // the terminal is full (nobody reading): try again later
    fPending.erase(0, static_cast<size_t>(n));
  }
}

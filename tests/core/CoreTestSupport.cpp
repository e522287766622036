/*
 * Provides the core tests' helpers: the process's CPU time from getrusage, and a pseudo-terminal
 * whose master descriptor the test keeps while the program opens fSlavePath. Any failure in the
 * constructor leaves fMaster at -1, so Valid() reports it and Write and ReadAll return at once.
 */
#include "CoreTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

double OvProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Microseconds become a fraction, so 2 s and 500000 µs give 2.5.
  const auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TOvTestPty::TOvTestPty() {
  // The non-blocking master lets ReadAll's loop end when read finds nothing left, instead of
  // blocking.
  fMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fMaster < 0) return;
  if (grantpt(fMaster) != 0 || unlockpt(fMaster) != 0) {
    CloseMaster();
    return;
  }
  const char* name = ptsname(fMaster);
  if (name == nullptr) {
    CloseMaster();
    return;
  }
  fSlavePath = name;
}

TOvTestPty::~TOvTestPty() {
  CloseMaster();
}

bool TOvTestPty::Write(const std::string& text) {
  if (fMaster < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fMaster, text.data() + done, text.size() - done);
    // Short writes continue from where they stopped; 0 or an error, including EAGAIN on a full
    // buffer, gives false.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string TOvTestPty::ReadAll(int timeoutMs) {
  std::string text;
  if (fMaster < 0) return text;
  pollfd pfd{fMaster, POLLIN, 0};
  // With a timeout of 0 there is no poll, and the non-blocking reads return at once; a timeout or
  // poll error gives an empty string.
  if (timeoutMs > 0 && ::poll(&pfd, 1, timeoutMs) <= 0) return text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fMaster, buffer, sizeof buffer);
    // 0 or -1 ends the loop: drained (EAGAIN) or the slave side closed.
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

std::string TOvTestPty::ReadUntil(const std::string& text, int timeoutMs) {
  std::string received;
  OvWaitFor(
      [&] {
        // ReadAll never blocks here, so each poll appends one chunk; the text may arrive split
        // across reads.
        received += ReadAll();
        return received.find(text) != std::string::npos;
      },
      timeoutMs);
  return received;
}

void TOvTestPty::CloseMaster() {
  if (fMaster >= 0) ::close(fMaster);
  // Reset to -1 so that a later call, such as the destructor after a test's CloseMaster, closes
  // nothing a second time.
  fMaster = -1;
}

/*
 * Turns SIGINT and SIGTERM into calls on the event loop. OnSignal writes the signal number as one
 * byte to one end of a non-blocking socket pair, and Drain, woken by the notifier on the other
 * end, calls onSignal.
 */
#include "core/OvSignalWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

int gFds[2] = {-1, -1};
struct sigaction gPrevious[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void OnSignal(int signo) {
  // errno is saved and restored so the interrupted code does not see the value left by the write.
  const int saved = errno;
  const char byte = static_cast<char>(signo);
  // A full pipe already holds a signal to act on.
  [[maybe_unused]] ssize_t n = ::write(gFds[0], &byte, 1);
  errno = saved;
}

}  // namespace

TOvSignalWatch::TOvSignalWatch(std::function<void(int)> onSignal) : fOnSignal(std::move(onSignal)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gFds) != 0) return;
  for (int fd : gFds) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  fNotifier = new QSocketNotifier(gFds[1], QSocketNotifier::Read, this);
  connect(fNotifier, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

TOvSignalWatch::~TOvSignalWatch() {
  if (fNotifier == nullptr) return;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  delete fNotifier;
  for (int& fd : gFds) {
    ::close(fd);
    fd = -1;
  }
}

void TOvSignalWatch::Drain() {
  char buffer[16];
  ssize_t n = 0;
  // Reading until the non-blocking socket is empty keeps only the last number, so several signals
  // between wakeups give a single call.
  int signo = 0;
  while ((n = ::read(gFds[1], buffer, sizeof buffer)) > 0) signo = buffer[n - 1];
  if (signo != 0 && fOnSignal) fOnSignal(signo);
}

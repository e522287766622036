#include "ui/OvSignalClose.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <QSocketNotifier>
#include <QWidget>

namespace {

int gSignalFds[2] = {-1, -1};
struct sigaction gPrevious[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void OnSignal(int signo) {
  const char byte = static_cast<char>(signo);
  const int saved = errno;
  // Nothing more can be done here if the pipe is full: a close is already pending then.
  [[maybe_unused]] ssize_t n = ::write(gSignalFds[0], &byte, 1);
  errno = saved;
}

}  // namespace

TOvSignalClose::TOvSignalClose(QWidget* window, QObject* parent)
    : QObject(parent), fWindow(window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) != 0) return;
  for (int fd : gSignalFds) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  fNotifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, this);
  connect(fNotifier, &QSocketNotifier::activated, this, &TOvSignalClose::HandleSignal);

  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

TOvSignalClose::~TOvSignalClose() {
  if (!fNotifier) return;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  delete fNotifier;
  for (int& fd : gSignalFds) {
    ::close(fd);
    fd = -1;
  }
}

void TOvSignalClose::HandleSignal() {
  char buffer[16];
  while (::read(gSignalFds[1], buffer, sizeof buffer) > 0) {
  }
  ++fReceived;
  if (fWindow) fWindow->close();
}

/*
 * Connects to gpsd through libgps, then works entirely from the event loop. A write notifier waits
 * for the non-blocking connection to finish. Connected then checks the socket's error, sends the
 * watch request and sets up a read notifier that passes received bytes to Feed. Failures after
 * Open go through Stop, which disables reading and queues Close and Failed. fOpen records whether
 * gps_close is still owed.
 */
#include "core/OvNavSourceGpsd.h"

#include <fcntl.h>
#include <gps.h>
#include <sys/socket.h>

#include <QMetaObject>
#include <cerrno>
#include <cstring>

TOvNavSourceGpsd::TOvNavSourceGpsd(const std::string& host, int port)
    : fHost(host), fPort(std::to_string(port)), fData(std::make_unique<gps_data_t>()) {}

TOvNavSourceGpsd::~TOvNavSourceGpsd() {
  Close();
}

bool TOvNavSourceGpsd::Open(QString& error) {
  Close();
  // The structure is cleared so nothing from a previous connection reaches gps_open.
  std::memset(fData.get(), 0, sizeof(gps_data_t));
  if (gps_open(fHost.c_str(), fPort.c_str(), fData.get()) != 0) {
    error = QStringLiteral("cannot reach gpsd at %1:%2: %3")
                .arg(QString::fromStdString(fHost), QString::fromStdString(fPort),
                     QString::fromUtf8(gps_errstr(errno)));
    return false;
  }
  fOpen = true;
  // The connection may still be on its way (a remote gpsd): the watch request goes out once
  // the socket is writable, so it is neither lost nor waited for.
  const int fd = fData->gps_fd;
  // Non-blocking, so the recv loop in ReadPending gets EAGAIN instead of waiting once the socket
  // is drained.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fConnecting = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  connect(fConnecting.get(), &QSocketNotifier::activated, this, &TOvNavSourceGpsd::Connected);
  return true;
}

void TOvNavSourceGpsd::Connected() {
  // A write notifier keeps firing while the socket stays writable, so it is turned off after the
  // first call.
  fConnecting->setEnabled(false);
  int error = 0;
  socklen_t size = sizeof error;
  // SO_ERROR holds the outcome of the pending connection; zero means connected.
  if (getsockopt(fData->gps_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  if (error == 0 && gps_stream(fData.get(), WATCH_ENABLE | WATCH_NMEA, nullptr) != 0) {
    // When gps_stream fails without setting errno, EPROTO keeps the error non-zero so Stop still
    // runs.
    error = errno != 0 ? errno : EPROTO;
  }
  if (error != 0) {
    Stop(QStringLiteral("cannot reach gpsd at %1:%2: %3")
             .arg(QString::fromStdString(fHost), QString::fromStdString(fPort),
                  QString::fromUtf8(std::strerror(error))));
    return;
  }
  fNotifier = std::make_unique<QSocketNotifier>(fData->gps_fd, QSocketNotifier::Read);
  connect(fNotifier.get(), &QSocketNotifier::activated, this, &TOvNavSourceGpsd::ReadPending);
}

void TOvNavSourceGpsd::Stop(const QString& reason) {
  // Disabling the notifier stops further reads before the queued Close runs.
  if (fNotifier) fNotifier->setEnabled(false);
  // Closed after the notifier's signal has returned.
  QMetaObject::invokeMethod(
      this,
      [this, reason] {
        Close();
        emit Failed(reason);
      },
      Qt::QueuedConnection);
}

void TOvNavSourceGpsd::Close() {
  fNotifier.reset();
  fConnecting.reset();
  if (!fOpen) return;
  fOpen = false;
  gps_close(fData.get());
}

void TOvNavSourceGpsd::ReadPending() {
  char buf[4096];
  for (;;) {
    // Reads until the socket is drained, since the notifier fires once per batch of readiness.
    const ssize_t n = recv(fData->gps_fd, buf, sizeof buf, 0);
    if (n > 0) {
      Feed(buf, static_cast<size_t>(n));
      continue;
    }
    // These errors mean nothing more to read now; the next notification resumes reading.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // gpsd closed the connection (or the socket failed).
    Stop(n == 0 ? QStringLiteral("gpsd closed the connection")
                : QString::fromUtf8(std::strerror(errno)));
    return;
  }
}

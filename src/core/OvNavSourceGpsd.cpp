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
  std::memset(fData.get(), 0, sizeof(gps_data_t));
  if (gps_open(fHost.c_str(), fPort.c_str(), fData.get()) != 0) {
    error = QStringLiteral("cannot reach gpsd at %1:%2: %3")
                .arg(QString::fromStdString(fHost), QString::fromStdString(fPort),
                     QString::fromUtf8(gps_errstr(errno)));
    return false;
  }
  fOpen = true;
  if (gps_stream(fData.get(), WATCH_ENABLE | WATCH_NMEA, nullptr) != 0) {
    error = QStringLiteral("gpsd refused the watch request");
    Close();
    return false;
  }
  const int fd = fData->gps_fd;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(fNotifier.get(), &QSocketNotifier::activated, this, &TOvNavSourceGpsd::ReadPending);
  return true;
}

void TOvNavSourceGpsd::Close() {
  fNotifier.reset();
  if (!fOpen) return;
  fOpen = false;
  gps_close(fData.get());
}

void TOvNavSourceGpsd::ReadPending() {
  char buf[4096];
  for (;;) {
    const ssize_t n = recv(fData->gps_fd, buf, sizeof buf, 0);
    if (n > 0) {
      Feed(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // gpsd closed the connection (or the socket failed): stop after this signal returns.
    const QString reason = n == 0 ? QStringLiteral("gpsd closed the connection")
                                  : QString::fromUtf8(std::strerror(errno));
    fNotifier->setEnabled(false);
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
          Close();
          emit Failed(reason);
        },
        Qt::QueuedConnection);
    return;
  }
}

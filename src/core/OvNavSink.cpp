/*
 * Sends navigation sentences over UDP or to a serial port, depending on the endpoint's kind. Open
 * creates only the object that kind needs, so Send routes by whichever of fSocket and fPort
 * exists. A UDP host name is resolved in the background into fAddress. A serial write or resource
 * error closes the sink through a queued call and emits Failed.
 */
#include "core/OvNavSink.h"

#include <QHostInfo>
#include <QMetaObject>

namespace {
// Bytes a serial port may hold unsent before further sentences are dropped.
constexpr qint64 kMaxSerialBacklog = 16 * 1024;
}  // namespace

TOvNavSink::TOvNavSink(const TOvNavEndpoint& endpoint) : fEndpoint(endpoint) {}

TOvNavSink::~TOvNavSink() {
  Close();
}

bool TOvNavSink::Open(QString& error) {
  Close();
  fSent = fDropped = 0;
  if (fEndpoint.Kind == EOvNavEndpointKind::Udp) {
    fSocket = std::make_unique<QUdpSocket>();
    const QString host = QString::fromStdString(fEndpoint.Host);
    // A literal address is used at once; otherwise fAddress stays null until the lookup answers,
    // and Send drops sentences until then.
    if (!fAddress.setAddress(host)) {
      fAddress.clear();
      // The lookup id lets Close abort a pending lookup. The callback keeps the first IPv4 address
      // and emits Failed when there is none.
      fLookup = QHostInfo::lookupHost(host, this, [this, host](const QHostInfo& info) {
        fLookup = -1;
        for (const QHostAddress& a : info.addresses()) {
          if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            fAddress = a;
            return;
          }
        }
        emit Failed(QStringLiteral("cannot find the host %1: %2").arg(host, info.errorString()));
      });
    }
    return true;
  }
  if (fEndpoint.Kind == EOvNavEndpointKind::Serial) {
    fPort = std::make_unique<QSerialPort>();
    fPort->setPortName(QString::fromStdString(fEndpoint.Device));
    fPort->setBaudRate(fEndpoint.Baud);
    connect(fPort.get(), &QSerialPort::errorOccurred, this, &TOvNavSink::PortError);
    // On failure the port is dropped, so Send finds no port and counts drops.
    if (!fPort->open(QIODevice::WriteOnly)) {
      error = fPort->errorString();
      fPort.reset();
      return false;
    }
    return true;
  }
  // Reached for the None kind.
  error = QStringLiteral("no output");
  return false;
}

void TOvNavSink::Close() {
  // Aborting means a lookup result is not delivered to a sink that is closed or being reopened.
  if (fLookup >= 0) QHostInfo::abortHostLookup(fLookup);
  fLookup = -1;
  fSocket.reset();
  if (fPort) {
    // Disconnecting first keeps errors raised while closing away from PortError.
    fPort->disconnect(this);
    fPort->close();
    fPort.reset();
  }
}

void TOvNavSink::Send(const std::string& sentence, int portOffset) {
  const qint64 size = static_cast<qint64>(sentence.size());
  if (fSocket) {
    // For example, base port 10110 with offset 2 sends to 10112; a result outside 1..65535, or a
    // short write, counts as dropped.
    const int port = fEndpoint.Port + portOffset;
    if (fAddress.isNull() || port < 1 || port > 65535 ||
        fSocket->writeDatagram(sentence.data(), size, fAddress, static_cast<quint16>(port)) !=
            size) {
      ++fDropped;
      return;
    }
    ++fSent;
  } else if (fPort && fPort->isOpen() && fPort->bytesToWrite() < kMaxSerialBacklog &&
             fPort->write(sentence.data(), size) == size) {
    ++fSent;
  } else {
    ++fDropped;
  }
}

void TOvNavSink::PortError(QSerialPort::SerialPortError error) {
  // Only write and resource errors end the sink; closing is queued so it happens after the port's
  // signal returns.
  if (error != QSerialPort::WriteError && error != QSerialPort::ResourceError) return;
  if (!fPort || !fPort->isOpen()) return;
  const QString reason = fPort->errorString();
  QMetaObject::invokeMethod(
      this,
      [this, reason] {
        // fPort is checked again because Close may have run before the queued call.
        if (!fPort) return;
        Close();
        emit Failed(reason);
      },
      Qt::QueuedConnection);
}

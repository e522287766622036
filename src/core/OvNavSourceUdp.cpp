/*
 * Listens on a local UDP port and treats each datagram's end as the end of a line.
 */
#include "core/OvNavSourceUdp.h"

#include <QNetworkDatagram>

TOvNavSourceUdp::TOvNavSourceUdp(int port) : fPort(port) {
  connect(&fSocket, &QUdpSocket::readyRead, this, &TOvNavSourceUdp::ReadPending);
}

bool TOvNavSourceUdp::Open(QString& error) {
  Close();
  // Binds IPv4 only; the share and reuse flags let other programs listen on the same port.
  if (!fSocket.bind(QHostAddress::AnyIPv4, static_cast<quint16>(fPort),
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    error = fSocket.errorString();
    return false;
  }
  return true;
}

void TOvNavSourceUdp::Close() {
  fSocket.close();
}

void TOvNavSourceUdp::ReadPending() {
  // The loop drains every queued datagram in a single readyRead.
  while (fSocket.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = fSocket.receiveDatagram(65536);
    const QByteArray data = datagram.data();
    Feed(data.constData(), static_cast<size_t>(data.size()), true);
  }
}

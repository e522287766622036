/*
 * Implements the navigation test helpers over loopback UDP and a recorded journal. A free port
 * comes from binding port 0 and reading back the number the system chose. The listener drains its
 * socket into fReceived, and Take hands that buffer over and empties it. The test navigator turns
 * every journal entry into a string with an ERROR| or INFO| prefix.
 */
#include "OvNavTestSupport.h"

#include <QNetworkDatagram>

#include "CoreTestSupport.h"

int OvFreeUdpPort() {
  QUdpSocket probe;
  // Port 0 lets the system pick an unused port; the probe socket closes when the function returns,
  // so the number is only free at that moment.
  probe.bind(QHostAddress::LocalHost, 0);
  return probe.localPort();
}

TOvUdpListener::TOvUdpListener(int port) {
  fSocket.bind(QHostAddress::LocalHost, static_cast<quint16>(port));
}

std::vector<std::string> TOvUdpListener::Take() {
  while (fSocket.hasPendingDatagrams()) {
    const QByteArray data = fSocket.receiveDatagram().data();
    fReceived.emplace_back(data.constData(), static_cast<size_t>(data.size()));
  }
  std::vector<std::string> out;
  // The swap leaves fReceived empty, so each datagram is returned by exactly one Take or WaitFor
  // call.
  out.swap(fReceived);
  return out;
}

std::vector<std::string> TOvUdpListener::WaitFor(size_t count, int timeoutMs) {
  OvWaitFor(
      [&] {
        while (fSocket.hasPendingDatagrams()) {
          const QByteArray data = fSocket.receiveDatagram().data();
          fReceived.emplace_back(data.constData(), static_cast<size_t>(data.size()));
        }
        return fReceived.size() >= count;
      },
      timeoutMs);
  // What has arrived is returned even when the wait timed out, so callers check the size
  // themselves.
  return Take();
}

void OvUdpSend(int port, const std::string& text) {
  QUdpSocket socket;
  socket.writeDatagram(text.data(), static_cast<qint64>(text.size()), QHostAddress::LocalHost,
                       static_cast<quint16>(port));
}

TOvCmdXcvrFix OvTestFix(int id, double east, double north, double depth) {
  TOvCmdXcvrFix fix;
  fix.SrcId = static_cast<uint8_t>(id);
  fix.DestId = 1;
  fix.Flags = {FIX_RANGE_VALID, FIX_USBL_VALID, FIX_POSITION_VALID};
  fix.Position = {east, north, depth};
  // The range is the straight-line length of the position; for example east 3, north 4, depth 0
  // gives 5.
  fix.RangeDist = std::sqrt(east * east + north * north + depth * depth);
  fix.UsblAngle.Azimuth = 45;
  fix.UsblAngle.Elevation = -30;
  fix.Rssi = -55.5;
  return fix;
}

TOvNavTestNavigator::TOvNavTestNavigator() {
  Nav = std::make_unique<TOvNavigator>(nullptr, [this](TOvJournalType type, const std::string& t) {
    Journal.push_back((type == JRNL_ERROR ? "ERROR|" : "INFO|") + t);
  });
}

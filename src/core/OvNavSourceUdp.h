#pragma once
// NMEA sentences in UDP datagrams sent to a local port (any address).

#include <QUdpSocket>

#include "core/OvNavSource.h"

class TOvNavSourceUdp : public TOvNavSource {
  Q_OBJECT
 public:
  explicit TOvNavSourceUdp(int port);
  bool Open(QString& error) override;
  void Close() override;
  // The local port (useful when 0 asked the system to choose one).
  int LocalPort() const { return fSocket.localPort(); }

 private:
  void ReadPending();

  int fPort;
  QUdpSocket fSocket;
};

#pragma once
// Where the navigation sentences go: UDP datagrams to a host, or a serial port. Over UDP a
// sentence may go to the base port plus an offset (each beacon's GGA to its own port, so a
// chart program that follows one target per stream can show every beacon); a serial port
// carries everything. A sentence that cannot be sent is dropped: nothing piles up.

#include <QHostAddress>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QUdpSocket>
#include <memory>
#include <string>

#include "nav/OvNavEndpoint.h"

class TOvNavSink : public QObject {
  Q_OBJECT
 public:
  explicit TOvNavSink(const TOvNavEndpoint& endpoint);
  ~TOvNavSink() override;
  // Opens the port or the socket (a host name is looked up in the background; sentences
  // before it is known are dropped). False with the reason.
  bool Open(QString& error);
  void Close();
  // Sends one sentence (CR LF included) to the port plus `portOffset` (UDP only).
  void Send(const std::string& sentence, int portOffset = 0);
  // Sentences sent and dropped since opening.
  int Sent() const { return fSent; }
  int Dropped() const { return fDropped; }

 signals:
  // The output stopped working (the serial port went away).
  void Failed(const QString& reason);

 private:
  void PortError(QSerialPort::SerialPortError error);

  TOvNavEndpoint fEndpoint;
  QHostAddress fAddress;
  int fLookup = -1;
  std::unique_ptr<QUdpSocket> fSocket;
  std::unique_ptr<QSerialPort> fPort;
  int fSent = 0;
  int fDropped = 0;
};

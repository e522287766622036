#pragma once
// NMEA sentences on a serial port (or a pseudo-terminal, opened by its full path).

#include <QSerialPort>
#include <string>

#include "core/OvNavSource.h"

class TOvNavSourceSerial : public TOvNavSource {
  Q_OBJECT
 public:
  TOvNavSourceSerial(const std::string& device, int baud);
  bool Open(QString& error) override;
  void Close() override;

 private:
  void ReadPending();
  void PortError(QSerialPort::SerialPortError error);

  QSerialPort fPort;
};

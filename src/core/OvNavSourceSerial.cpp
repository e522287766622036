/*
 * Reads NMEA from a serial port fixed at 8 data bits, no parity, one stop bit and no flow control.
 * The port is set up once in the constructor and Open and Close only open and close it, so Open
 * can be repeated. readyRead passes everything buffered to Feed. Read or resource errors close the
 * port through a queued call and emit Failed.
 */
#include "core/OvNavSourceSerial.h"

#include <QMetaObject>

TOvNavSourceSerial::TOvNavSourceSerial(const std::string& device, int baud) {
  fPort.setPortName(QString::fromStdString(device));
  fPort.setBaudRate(baud);
  fPort.setDataBits(QSerialPort::Data8);
  fPort.setParity(QSerialPort::NoParity);
  fPort.setStopBits(QSerialPort::OneStop);
  fPort.setFlowControl(QSerialPort::NoFlowControl);
  connect(&fPort, &QSerialPort::readyRead, this, &TOvNavSourceSerial::ReadPending);
  connect(&fPort, &QSerialPort::errorOccurred, this, &TOvNavSourceSerial::PortError);
}

bool TOvNavSourceSerial::Open(QString& error) {
  Close();
  // Opened read-only.
  if (!fPort.open(QIODevice::ReadOnly)) {
    error = fPort.errorString();
    return false;
  }
  return true;
}

void TOvNavSourceSerial::Close() {
  if (fPort.isOpen()) fPort.close();
}

void TOvNavSourceSerial::ReadPending() {
  const QByteArray data = fPort.readAll();
  Feed(data.constData(), static_cast<size_t>(data.size()));
}

void TOvNavSourceSerial::PortError(QSerialPort::SerialPortError error) {
  // A vanished device reports read errors in a tight loop while it stays open: close at the
  // first one, after the signal has returned.
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
  if (!fPort.isOpen()) return;
  const QString reason = fPort.errorString();
  QMetaObject::invokeMethod(
      this,
      [this, reason] {
        // Repeated errors can queue several calls; the first closes the port and the others return
        // here, so Failed is emitted once.
        if (!fPort.isOpen()) return;
        Close();
        emit Failed(reason);
      },
      Qt::QueuedConnection);
}

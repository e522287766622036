/*
 * Adapts a QSerialPort to TOvComPort. A helper QObject owns every signal connection and every
 * queued call, so destroying it silences them together. A read, write or resource error marks the
 * port as failed and queues ReportFailure, tagged with the generation of the current opening.
 * ReportFailure then raises OnFatalError from the event loop and closes the port unless a handler
 * has already closed or reopened it. While failed, reads, counts, writes and buffer clears all do
 * nothing.
 */
#include "core/OvComPortSerial.h"

#include <poll.h>
#include <sys/stat.h>

#include <QMetaObject>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include "core/OvComPorts.h"

namespace {

// Parity None and any unlisted value map to no parity.
QSerialPort::Parity ToQt(TOvComParity parity) {
  switch (parity) {
    case TOvComParity::Odd:
      return QSerialPort::OddParity;
    case TOvComParity::Even:
      return QSerialPort::EvenParity;
    case TOvComParity::Mark:
      return QSerialPort::MarkParity;
    case TOvComParity::Space:
      return QSerialPort::SpaceParity;
    case TOvComParity::None:
      break;
  }
  return QSerialPort::NoParity;
}

QSerialPort::StopBits ToQt(TOvComStopBits bits) {
  switch (bits) {
    case TOvComStopBits::OneAndHalf:
      return QSerialPort::OneAndHalfStop;
    case TOvComStopBits::Two:
      return QSerialPort::TwoStop;
    case TOvComStopBits::One:
      break;
  }
  return QSerialPort::OneStop;
}

// Custom has no Qt counterpart, so it opens without flow control, the same as None.
QSerialPort::FlowControl ToQt(TOvComFlowControl flow) {
  switch (flow) {
    case TOvComFlowControl::Hardware:
      return QSerialPort::HardwareControl;
    case TOvComFlowControl::Software:
      return QSerialPort::SoftwareControl;
    case TOvComFlowControl::None:
    case TOvComFlowControl::Custom:
      break;
  }
  return QSerialPort::NoFlowControl;
}

// Any count other than 5, 6 or 7, such as 9 or 0, opens as 8 data bits.
QSerialPort::DataBits ToQtDataBits(int bits) {
  switch (bits) {
    case 5:
      return QSerialPort::Data5;
    case 6:
      return QSerialPort::Data6;
    case 7:
      return QSerialPort::Data7;
    default:
      return QSerialPort::Data8;
  }
}

}  // namespace

TOvComPortSerial::TOvComPortSerial()
    : fContext(std::make_unique<QObject>()), fPort(std::make_unique<QSerialPort>()) {
  // Once a failure is recorded, arriving data is no longer announced.
  QObject::connect(fPort.get(), &QSerialPort::readyRead, fContext.get(), [this] {
    if (!fFailed && fPort->isOpen()) DoRxChar(static_cast<int>(fPort->bytesAvailable()));
  });
  QObject::connect(fPort.get(), &QSerialPort::errorOccurred, fContext.get(),
                   [this](QSerialPort::SerialPortError error) { HandleError(error); });
}

TOvComPortSerial::~TOvComPortSerial() {
  // Queued calls die with their context; the port closes without raising events.
  OnAfterClose = nullptr;
  fContext.reset();
  if (fPort->isOpen()) fPort->close();
}

bool TOvComPortSerial::Open(std::string& reason) {
  Close();
  // A new generation makes a ReportFailure queued for an earlier opening return without acting.
  ++fGeneration;
  fFailed = false;
  fPort->clearError();
  fPort->setPortName(QString::fromStdString(TOvComPorts::ResolvePortName(PortName())));
  const TOvComFraming& framing = Framing();
  fPort->setBaudRate(static_cast<qint32>(framing.BaudRate));
  fPort->setDataBits(ToQtDataBits(framing.DataBits));
  fPort->setStopBits(ToQt(framing.StopBits));
  fPort->setParity(ToQt(framing.Parity));
  fPort->setFlowControl(ToQt(framing.FlowControl));
  fPort->setReadBufferSize(InputBufferSize());
  if (!fPort->open(QIODevice::ReadWrite)) {
    reason = fPort->errorString().toStdString();
    // The error is cleared after its text is taken, so it does not carry over to the next attempt.
    fPort->clearError();
    return false;
  }
  // DTR and RTS stay low; ports without these lines (pseudo-terminals) refuse quietly.
  fPort->setDataTerminalReady(false);
  // Under hardware flow control RTS is left to the driver.
  if (framing.FlowControl != TOvComFlowControl::Hardware) fPort->setRequestToSend(false);
  DoAfterOpen();
  return true;
}

void TOvComPortSerial::Close() {
  if (!fPort->isOpen()) return;
  fPort->close();
  DoAfterClose();
}

void TOvComPortSerial::ClearBuffer(bool input, bool output) {
  if (!fPort->isOpen() || fFailed) return;
  if (input && output) {
    fPort->clear(QSerialPort::AllDirections);
  } else if (input) {
    fPort->clear(QSerialPort::Input);
  } else if (output) {
    fPort->clear(QSerialPort::Output);
  }
}

bool TOvComPortSerial::Connected() const {
  return fPort->isOpen();
}

int TOvComPortSerial::InputCount() {
  if (!fPort->isOpen() || fFailed) return 0;
  return static_cast<int>(fPort->bytesAvailable());
}

int TOvComPortSerial::Read(char* buffer, int count) {
  if (!fPort->isOpen() || fFailed || count <= 0) return 0;
  const qint64 n = fPort->read(buffer, count);
  return n > 0 ? static_cast<int>(n) : 0;
}

bool TOvComPortSerial::WriteStr(const std::string& text) {
  if (!fPort->isOpen() || fFailed) return false;
  const qint64 n = fPort->write(text.data(), static_cast<qint64>(text.size()));
  // A short write counts as failure. A full count means QSerialPort accepted the bytes, not that
  // they have gone out.
  return n == static_cast<qint64>(text.size());
}

void TOvComPortSerial::HandleError(int error) {
  switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
      break;
    default:
      // No error, a control line the port lacks (pseudo-terminals), a time-out: nothing to do.
      return;
  }
  // Only the first failure of an opening is recorded and queued.
  if (fFailed || !fPort->isOpen()) return;
  fFailed = true;
  fFailReason = FailureReason(error);
  // Not from inside QSerialPort's signal: the port is closed from the event loop.
  const unsigned generation = fGeneration;
  QMetaObject::invokeMethod(
      fContext.get(), [this, generation] { ReportFailure(generation); }, Qt::QueuedConnection);
}

std::string TOvComPortSerial::FailureReason(int error) const {
  // The system's error text after a device vanished is often one left over from an earlier
  // call (EAGAIN, ENOTTY): a device node that is gone, or a resource error, reads as removed.
  const std::string resolved = TOvComPorts::ResolvePortName(PortName());
  // A relative name gets "/dev/" in front, so "ttyUSB0" is checked as "/dev/ttyUSB0".
  const std::string path = !resolved.empty() && resolved[0] == '/' ? resolved : "/dev/" + resolved;
  struct stat info {};
  if (error == QSerialPort::ResourceError || ::stat(path.c_str(), &info) != 0) {
    return "device removed";
  }
  // A terminal whose other end has gone (a pseudo-terminal's master closed) is hung up.
  pollfd fd{static_cast<int>(fPort->handle()), POLLIN, 0};
  // A time-out of 0 makes the poll return at once. A hang-up or error on the handle reads as
  // removal.
  if (fd.fd >= 0 && ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    return "device removed";
  }
  return fPort->errorString().toStdString();
}

void TOvComPortSerial::ReportFailure(unsigned generation) {
  // Nothing is done when the port has been reopened, has recovered or has been closed since the
  // call was queued.
  if (generation != fGeneration || !fFailed || !fPort->isOpen()) return;
  DoFatalError(fFailReason);
  // A handler that closed or reopened the port changes either isOpen or the generation, so the
  // port is not closed a second time.
  if (generation == fGeneration && fPort->isOpen()) Close();
}

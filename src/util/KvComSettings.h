#pragma once
// A serial port's name and framing as the user chose them, kept in the application settings
// file and applied to the port.

#include <string>

#include "util/KvComPort.h"

class TKvIniFile;

class TKvComSettings {
 public:
  EKvBaudRate BaudRate() const { return fBaudRate; }
  void SetBaudRate(EKvBaudRate value) { fBaudRate = value; }
  EKvDataBits DataBits() const { return fDataBits; }
  void SetDataBits(EKvDataBits value) { fDataBits = value; }
  EKvFlowControl FlowControl() const { return fFlowControl; }
  void SetFlowControl(EKvFlowControl value) { fFlowControl = value; }
  EKvParity Parity() const { return fParity; }
  void SetParity(EKvParity value) { fParity = value; }
  const std::string& PortName() const { return fPortName; }
  void SetPortName(const std::string& value) { fPortName = value; }
  EKvStopBits StopBits() const { return fStopBits; }
  void SetStopBits(EKvStopBits value) { fStopBits = value; }

  // 9600 baud, 8 data bits, no flow control, no parity, no port name, 1 stop bit.
  void Defaults();

  // Reads "Port", "BaudRate", "DataBits", "StopBits", "Parity" and "FlowControl" from the
  // section, in that order. An absent key gives its default; a text that matches no entry
  // (without regard to case) gives 9600, 8, 1, None and, for the flow control, Custom. The
  // port name is trimmed and otherwise kept as written ("/dev/ttyUSB0" stays so).
  void FromIniFile(const TKvIniFile& ini, const std::string& section);
  // Writes the same keys as their texts. Returns false when the file refused a write.
  bool ToIniFile(TKvIniFile& ini, const std::string& section);
  // The place for corrections of the fields; it makes none.
  void Validate() {}

  // "COM1-9600-8-1-N": port, baud rate, data bits, stop bits and the parity's first letter.
  std::string GetSettingsString() const;

  friend bool operator==(const TKvComSettings& a, const TKvComSettings& b) {
    return a.fBaudRate == b.fBaudRate && a.fDataBits == b.fDataBits &&
           a.fFlowControl == b.fFlowControl && a.fParity == b.fParity &&
           a.fPortName == b.fPortName && a.fStopBits == b.fStopBits;
  }
  friend bool operator!=(const TKvComSettings& a, const TKvComSettings& b) { return !(a == b); }

 private:
  EKvBaudRate fBaudRate = br9600;
  EKvDataBits fDataBits = db8;
  EKvFlowControl fFlowControl = fcNone;
  EKvParity fParity = prNone;
  std::string fPortName;
  EKvStopBits fStopBits = sbOne;
};

#pragma once
// The serial-port component the application object owns.
//
// A port is named ("ttyUSB0", "/dev/pts/4", "SIM", ...) and framed (baud rate, data bits, stop
// bits, parity, flow control); both take effect at the next Open. It extends what the command
// processor needs of a port (characters available, read, write, received-characters event)
// with opening and closing and their events.
//
// Every event is raised on the thread that runs the Qt event loop of the application (the one
// user-interface thread):
//  - OnRxChar(count): characters have arrived; `count` are available now.
//  - OnAfterOpen: raised inside a successful Open, after the port has become Connected.
//  - OnAfterClose: raised inside Close when the port was open, after it has stopped being
//    Connected.
//  - OnFatalError(reason): the port failed while open (device unplugged, pseudo-terminal
//    closed, read or write error). Raised once per failure, from the event loop (never from
//    inside the failing call or a signal of the system's port), while the port still counts as
//    open. When the handlers have not closed the port, the port closes itself right after them
//    (raising OnAfterClose). After a failure nothing further is read from the port.

#include <cstdint>
#include <functional>
#include <string>

#include "protocol/OvCmdPort.h"

enum class TOvComParity : uint8_t { None, Odd, Even, Mark, Space };
enum class TOvComStopBits : uint8_t { One, OneAndHalf, Two };
// Custom stands for a handshake the port does not know by name; it is opened without one.
enum class TOvComFlowControl : uint8_t { Hardware, Software, None, Custom };

// Line settings of a port.
struct TOvComFraming {
  uint32_t BaudRate = 9600;  // bits per second
  int DataBits = 8;          // 5..8
  TOvComStopBits StopBits = TOvComStopBits::One;
  TOvComParity Parity = TOvComParity::None;
  TOvComFlowControl FlowControl = TOvComFlowControl::None;

  bool operator==(const TOvComFraming& other) const {
    return BaudRate == other.BaudRate && DataBits == other.DataBits && StopBits == other.StopBits &&
           Parity == other.Parity && FlowControl == other.FlowControl;
  }
  bool operator!=(const TOvComFraming& other) const { return !(*this == other); }
};

class TOvComPort : public TOvCmdPort {
 public:
  using TNotifyEvent = std::function<void()>;
  using TErrorEvent = std::function<void(const std::string& reason)>;

  // Default size of the receive buffer, in characters.
  static constexpr int kDefaultInputBufferSize = 4096;

  TOvComPort() = default;
  TOvComPort(const TOvComPort&) = delete;
  TOvComPort& operator=(const TOvComPort&) = delete;
  ~TOvComPort() override = default;

  // Name and framing; they take effect at the next Open.
  const std::string& PortName() const { return fPortName; }
  virtual void SetPortName(const std::string& name) { fPortName = name; }
  const TOvComFraming& Framing() const { return fFraming; }
  virtual void SetFraming(const TOvComFraming& framing) { fFraming = framing; }
  void SetBaudRate(uint32_t baud) { SetFramingField(&TOvComFraming::BaudRate, baud); }
  void SetDataBits(int bits) { SetFramingField(&TOvComFraming::DataBits, bits); }
  void SetStopBits(TOvComStopBits bits) { SetFramingField(&TOvComFraming::StopBits, bits); }
  void SetParity(TOvComParity parity) { SetFramingField(&TOvComFraming::Parity, parity); }
  void SetFlowControl(TOvComFlowControl flow) {
    SetFramingField(&TOvComFraming::FlowControl, flow);
  }
  // Most characters held in the receive buffer; further ones wait in the system.
  int InputBufferSize() const { return fInputBufferSize; }
  void SetInputBufferSize(int size) { fInputBufferSize = size > 0 ? size : 1; }

  // Opens the port with its name and framing. Returns false and sets `reason` to a short
  // explanation from the system when it cannot be opened. Opening an open port reopens it.
  virtual bool Open(std::string& reason) = 0;
  // Closes the port; nothing happens when it is closed.
  virtual void Close() = 0;
  // Discards what is waiting to be read and/or to be sent.
  virtual void ClearBuffer(bool input, bool output) = 0;

  // From TOvCmdPort: Connected, InputCount, Read, WriteStr and OnRxChar.
  // Reads up to `count` characters (all available when `count` < 0) as a string.
  std::string ReadStr(int count = -1);

  TNotifyEvent OnAfterOpen;
  TNotifyEvent OnAfterClose;
  TErrorEvent OnFatalError;

 protected:
  // Helpers for implementations: raise an event when it is assigned.
  void DoRxChar(int count) {
    if (OnRxChar) OnRxChar(count);
  }
  void DoAfterOpen() {
    if (OnAfterOpen) OnAfterOpen();
  }
  void DoAfterClose() {
    if (OnAfterClose) OnAfterClose();
  }
  void DoFatalError(const std::string& reason) {
    if (OnFatalError) OnFatalError(reason);
  }

 private:
  template <class V, class F>
  void SetFramingField(V TOvComFraming::*field, F value) {
    TOvComFraming framing = fFraming;
    framing.*field = static_cast<V>(value);
    SetFraming(framing);
  }

  std::string fPortName;
  TOvComFraming fFraming;
  int fInputBufferSize = kDefaultInputBufferSize;
};

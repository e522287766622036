#pragma once
// The state of the link to the beacon, as the window shows it.

#include <string>

enum class EOvLinkState {
  Closed,        // no port open
  Open,          // the port is open
  Reconnecting,  // the port failed; waiting for the device to come back
};

struct TOvLinkState {
  EOvLinkState State = EOvLinkState::Closed;
  std::string Port;       // the port open, or awaited; the chosen port when closed
  unsigned BaudRate = 0;  // bits per second

  bool operator==(const TOvLinkState& o) const {
    return State == o.State && Port == o.Port && BaudRate == o.BaudRate;
  }
  bool operator!=(const TOvLinkState& o) const { return !(*this == o); }
};

// "Link: open on /dev/ttyUSB0 at 115200 baud", "Link: down, waiting for ... to return",
// "Link: closed".
std::string OvLinkStateText(const TOvLinkState& state);

/*
 * Parses operator endpoint texts by splitting them at colons and dispatching on the first part.
 * The result reaches the caller only whole: Done hands back the parsed endpoint on success and a
 * None endpoint on any failure. ToString writes the text form back.
 */
#include "nav/OvNavEndpoint.h"

#include <vector>

namespace {

// Empty parts are kept, so "a::" gives "a", "" and "", and an empty text gives one empty part, so
// parts[0] always exists.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

bool Number(const std::string& text, int lo, int hi, int& value) {
  // Only unsigned decimal digits are accepted, and allowing at most seven of them keeps the value
  // within int before the range check.
  if (text.empty() || text.size() > 7) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

bool Serial(const std::vector<std::string>& parts, TOvNavEndpoint& e, std::string& error) {
  // Any text that is not gpsd or udp lands here: "/dev/ttyUSB0:9600" gives a device and a baud
  // rate, and a bare device keeps 4800.
  if (parts.size() > 2 || parts[0].empty()) {
    error = "expected a device with an optional baud rate";
    return false;
  }
  e.Kind = EOvNavEndpointKind::Serial;
  e.Device = parts[0];
  e.Baud = TOvNavEndpoint::kSerialBaud;
  if (parts.size() == 2 && !Number(parts[1], 300, 4000000, e.Baud)) {
    error = "bad baud rate: " + parts[1];
    return false;
  }
  return true;
}

bool Done(bool ok, TOvNavEndpoint& endpoint, const TOvNavEndpoint& parsed) {
  endpoint = ok ? parsed : TOvNavEndpoint();
  return ok;
}

}  // namespace

bool TOvNavEndpoint::ParseInput(const std::string& text, TOvNavEndpoint& endpoint,
                                std::string& error) {
  TOvNavEndpoint e;
  bool ok = true;
  const std::vector<std::string> parts = Split(text);
  // An empty text is a valid None endpoint, not an error.
  if (text.empty()) {
    // off
  } else if (parts[0] == "gpsd") {
    e.Kind = EOvNavEndpointKind::Gpsd;
    // "gpsd::2000" still gets localhost, since an empty host counts as none.
    e.Host = parts.size() > 1 && !parts[1].empty() ? parts[1] : "localhost";
    e.Port = kGpsdPort;
    if (parts.size() > 3 || (parts.size() == 3 && !Number(parts[2], 1, 65535, e.Port))) {
      error = "expected gpsd[:host[:port]]";
      ok = false;
    }
  } else if (parts[0] == "udp") {
    e.Kind = EOvNavEndpointKind::Udp;
    if (parts.size() != 2 || !Number(parts[1], 1, 65535, e.Port)) {
      error = "expected udp:PORT";
      ok = false;
    }
  } else {
    ok = Serial(parts, e, error);
  }
  return Done(ok, endpoint, e);
}

bool TOvNavEndpoint::ParseOutput(const std::string& text, TOvNavEndpoint& endpoint,
                                 std::string& error) {
  TOvNavEndpoint e;
  bool ok = true;
  const std::vector<std::string> parts = Split(text);
  if (text.empty()) {
    // off
  } else if (parts[0] == "udp") {
    e.Kind = EOvNavEndpointKind::Udp;
    // Output needs a host to send to, unlike udp input, which takes only a port.
    ok = parts.size() == 3 && !parts[1].empty() && Number(parts[2], 1, 65535, e.Port);
    if (ok) {
      e.Host = parts[1];
    } else {
      error = "expected udp:HOST:PORT";
    }
  } else if (parts[0] == "gpsd") {
    error = "gpsd is an input only";
    ok = false;
  } else {
    ok = Serial(parts, e, error);
  }
  return Done(ok, endpoint, e);
}

std::string TOvNavEndpoint::ToString() const {
  switch (Kind) {
    case EOvNavEndpointKind::Gpsd:
      return "gpsd:" + Host + ":" + std::to_string(Port);
    case EOvNavEndpointKind::Udp:
      // Input udp endpoints have no host, so they print as "udp:PORT" and parse back the same way.
      return Host.empty() ? "udp:" + std::to_string(Port)
                          : "udp:" + Host + ":" + std::to_string(Port);
    case EOvNavEndpointKind::Serial:
      return Device + ":" + std::to_string(Baud);
    case EOvNavEndpointKind::None:
      break;
  }
  return std::string();
}

#pragma once
// Where navigation data comes from or goes to, as the operator writes it:
//   input:  "gpsd[:host[:port]]", "udp:PORT", "<device>[:baud]"
//   output: "udp:HOST:PORT", "<device>[:baud]"
// An empty text is no endpoint (off).

#include <string>

enum class EOvNavEndpointKind { None, Gpsd, Udp, Serial };

struct TOvNavEndpoint {
  static constexpr int kGpsdPort = 2947;
  static constexpr int kSerialBaud = 4800;  // the NMEA 0183 standard rate

  EOvNavEndpointKind Kind = EOvNavEndpointKind::None;
  std::string Host;    // gpsd, udp output
  int Port = 0;        // gpsd, udp
  std::string Device;  // serial
  int Baud = 0;        // serial

  // Parses an input or output text; false with a reason for a malformed one (the endpoint is
  // then None).
  static bool ParseInput(const std::string& text, TOvNavEndpoint& endpoint, std::string& error);
  static bool ParseOutput(const std::string& text, TOvNavEndpoint& endpoint, std::string& error);
  // The text form (the same as parsed, with defaults filled in).
  std::string ToString() const;
};

#pragma once
// NMEA 0183 sentences: the checksum, splitting a received line into its fields after checking
// it, and finishing a sentence for sending.
//
// A sentence is "$" (or "!"), an address (talker and type, letters and digits), fields
// separated by commas, "*", two hexadecimal checksum digits (the exclusive-or of every
// character between "$" and "*") and CR LF. A received line is refused unless every part is
// there and the checksum matches: a damaged sentence could otherwise move a position.

#include <cstdint>
#include <string>
#include <vector>

struct TOvNmeaSentence {
  std::string Talker;  // "GP", "GN", "HE", ...; empty for proprietary sentences ("$P...")
  std::string Type;    // "GGA", "HDT", ...; the whole address after "P" for proprietary ones
  std::vector<std::string> Fields;  // the fields after the address, possibly empty
};

class TOvNmea {
 public:
  // The longest sentence accepted, start to checksum (the standard allows 82 with CR LF; some
  // devices send longer ones).
  static constexpr size_t kMaxLength = 200;

  // The exclusive-or of the characters of `body` (the text between "$" and "*").
  static uint8_t Checksum(const std::string& body);
  // "$" + body + "*" + two upper-case hexadecimal digits + CR LF.
  static std::string Finish(const std::string& body);
  // Checks and splits one line (trailing CR and LF allowed). False with a short reason in
  // `error` for a line without "$", without a checksum, with a wrong checksum, too long, with
  // characters outside printable ASCII or with a bad address.
  static bool Parse(const std::string& line, TOvNmeaSentence& sentence, std::string& error);
};

/*
 * Checks and splits received NMEA lines and frames outgoing ones. Parse and Finish share one XOR
 * checksum over the text between the start character and "*".
 */
#include "nav/OvNmea.h"

#include <cstdio>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool AddressChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

uint8_t TOvNmea::Checksum(const std::string& body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  return sum;
}

std::string TOvNmea::Finish(const std::string& body) {
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", static_cast<unsigned>(Checksum(body)));
  return "$" + body + tail;
}

bool TOvNmea::Parse(const std::string& line, TOvNmeaSentence& sentence, std::string& error) {
  // Trailing CR and LF are trimmed first, so every later check, including the length limit,
  // applies to the sentence itself.
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
  if (end == 0 || (line[0] != '$' && line[0] != '!')) {
    error = "no start character";
    return false;
  }
  if (end > kMaxLength) {
    error = "too long";
    return false;
  }
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c > 0x7E) {
      error = "not printable text";
      return false;
    }
  }
  // The checksum must be the last three characters: "*" and two hex digits, in upper or lower
  // case.
  if (end < 4 || line[end - 3] != '*') {
    error = "no checksum";
    return false;
  }
  const int hi = HexValue(line[end - 2]), lo = HexValue(line[end - 1]);
  if (hi < 0 || lo < 0) {
    error = "no checksum";
    return false;
  }
  // The body leaves out the start character and the "*hh" tail, so "$GPHDT,1.0,T*hh" checksums
  // "GPHDT,1.0,T".
  const std::string body = line.substr(1, end - 4);
  if (Checksum(body) != static_cast<uint8_t>(hi * 16 + lo)) {
    error = "wrong checksum";
    return false;
  }
  const size_t comma = body.find(',');
  const std::string address = body.substr(0, comma);
  for (char c : address) {
    if (!AddressChar(c)) {
      error = "bad address";
      return false;
    }
  }
  sentence = TOvNmeaSentence();
  // A proprietary address keeps everything after "P" as its type. Other addresses must be five
  // characters, two for the talker and three for the type. A lone "P" is refused by the empty type
  // check.
  if (!address.empty() && address[0] == 'P') {
    sentence.Type = address.substr(1);
  } else if (address.size() == 5) {
    sentence.Talker = address.substr(0, 2);
    sentence.Type = address.substr(2);
  } else {
    error = "bad address";
    return false;
  }
  if (sentence.Type.empty()) {
    error = "bad address";
    return false;
  }
  // Fields begin after the first comma, so a body without a comma has none. A trailing comma adds
  // an empty last field: "GPGGA,," gives two empty fields.
  size_t pos = comma;
  while (pos != std::string::npos) {
    const size_t next = body.find(',', pos + 1);
    sentence.Fields.push_back(
        body.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1));
    pos = next;
  }
  return true;
}

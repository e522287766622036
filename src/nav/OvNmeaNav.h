#pragma once
// The vessel's position and heading from NMEA 0183 sentences: GGA and RMC (position, time,
// quality), HDT and THS (true heading). A sentence of these types that holds no usable value
// (no fix, a void status, an empty or malformed number, a latitude beyond 90°) is refused
// with a reason; other sentence types are simply not navigation.

#include <string>

#include "nav/OvNmea.h"

// A GNSS position as the navigation output needs it.
struct TOvNavGnss {
  double TimeOfDay = 0;  // UTC seconds since midnight
  double Latitude = 0;   // degrees, north positive
  double Longitude = 0;  // degrees, east positive
  double Altitude = 0;   // metres above mean sea level (0 when the sentence has none)
  double GeoidSep = 0;   // metres, the geoid above the ellipsoid
  int Quality = 0;       // GGA fix quality: 1 GNSS, 2 differential, 4 RTK, ...
  int Satellites = 0;
  double Hdop = 0;  // 0 when unknown
  // The sentence carried altitude, satellites and precision (GGA); RMC carries none of them.
  bool Full = false;
};

enum class EOvNmeaNavKind { None, Position, Heading };

struct TOvNmeaNav {
  EOvNmeaNavKind Kind = EOvNmeaNavKind::None;
  TOvNavGnss Position;  // Kind Position
  double Heading = 0;   // Kind Heading: degrees true, 0 to below 360
};

class TOvNmeaNavDecoder {
 public:
  // Decodes a checked sentence. False with a reason when it is a navigation sentence without a
  // usable value; true with Kind None for any other sentence.
  static bool Decode(const TOvNmeaSentence& sentence, TOvNmeaNav& nav, std::string& error);
  // Parse and Decode of one received line.
  static bool DecodeLine(const std::string& line, TOvNmeaNav& nav, std::string& error);

  // Field parsers, exposed for the tests: "hhmmss.ss"; "ddmm.mmm" with "N"/"S"; "dddmm.mmm"
  // with "E"/"W"; a plain decimal number. Each is false on an empty or malformed field.
  static bool ParseTime(const std::string& text, double& seconds);
  static bool ParseLatitude(const std::string& text, const std::string& hemisphere,
                            double& degrees);
  static bool ParseLongitude(const std::string& text, const std::string& hemisphere,
                             double& degrees);
  static bool ParseNumber(const std::string& text, double& value);
};

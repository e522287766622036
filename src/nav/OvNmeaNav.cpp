/*
 * Turns the fields of an already split NMEA sentence into a position or a heading. Decode picks a
 * decoder by sentence type. DecodeGga, DecodeRmc and DecodeHeading each check the sentence's
 * validity indicator first, then parse time, angles and numbers through the public field parsers,
 * and set nav.Kind only after every required field has passed. ParseNumber underlies every numeric
 * field and reads only "." as the decimal point, so results never depend on the C locale. Field
 * lets each decoder index past the end of a short sentence and see an empty text instead.
 */
#include "nav/OvNmeaNav.h"

#include <cmath>
#include <cstdlib>

namespace {

// A missing field reads as the empty string, which every parser refuses, so a truncated sentence
// fails on its first required field instead of reading out of range.
const std::string& Field(const TOvNmeaSentence& s, size_t i) {
  static const std::string kEmpty;
  return i < s.Fields.size() ? s.Fields[i] : kEmpty;
}

// Degrees and minutes "DDMM.mmm" with `degreeDigits` digits of degrees.
bool ParseAngle(const std::string& text, size_t degreeDigits, double limit, double& degrees) {
  // Example with two degree digits: "4807.038" passes the digit check on "4807", the minutes
  // "07.038" give 7.038, and the result is 48 + 7.038 / 60 = 48.1173 degrees. The digit check also
  // rules out a sign, so the minutes are never negative.
  if (text.size() < degreeDigits + 2) return false;
  for (size_t i = 0; i < degreeDigits + 2; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  double minutes = 0;
  if (!TOvNmeaNavDecoder::ParseNumber(text.substr(degreeDigits), minutes) || minutes >= 60) {
    return false;
  }
  const double d = std::atoi(text.substr(0, degreeDigits).c_str()) + minutes / 60.0;
  // The limit applies to the whole value, so "9000.0" (exactly 90) passes but "9000.5" does not.
  if (d > limit) return false;
  degrees = d;
  return true;
}

bool DecodeGga(const TOvNmeaSentence& s, TOvNmeaNav& nav, std::string& error) {
  TOvNavGnss& p = nav.Position;
  double q = 0;
  const bool number = TOvNmeaNavDecoder::ParseNumber(Field(s, 5), q);
  // "0", "00" and "-0" alike mean no fix.
  if (Field(s, 5).empty() || (number && q == 0)) {
    error = "no fix";
    return false;
  }
  // Quality must be a whole number from 1 to 9; "2.5" or "12" are refused rather than truncated.
  if (!number || q != std::floor(q) || q < 1 || q > 9) {
    error = "bad quality";
    return false;
  }
  // Quality is stored before the time is checked, so after a later refusal nav may already hold
  // it.
  p.Quality = static_cast<int>(q);
  if (!TOvNmeaNavDecoder::ParseTime(Field(s, 0), p.TimeOfDay)) {
    error = "bad time";
    return false;
  }
  if (!TOvNmeaNavDecoder::ParseLatitude(Field(s, 1), Field(s, 2), p.Latitude) ||
      !TOvNmeaNavDecoder::ParseLongitude(Field(s, 3), Field(s, 4), p.Longitude)) {
    error = "bad position";
    return false;
  }
  double v = 0;
  // Satellites, precision, altitude and geoid separation are optional: a missing or malformed
  // field keeps the zero default and does not refuse the sentence. Fields 9 and 11, skipped here,
  // are the units of the two heights in GGA.
  if (TOvNmeaNavDecoder::ParseNumber(Field(s, 6), v) && v >= 0 && v < 1000) {
    p.Satellites = static_cast<int>(v);
  }
  if (TOvNmeaNavDecoder::ParseNumber(Field(s, 7), v) && v >= 0) p.Hdop = v;
  if (TOvNmeaNavDecoder::ParseNumber(Field(s, 8), v)) p.Altitude = v;
  if (TOvNmeaNavDecoder::ParseNumber(Field(s, 10), v)) p.GeoidSep = v;
  p.Full = true;
  nav.Kind = EOvNmeaNavKind::Position;
  return true;
}

bool DecodeRmc(const TOvNmeaSentence& s, TOvNmeaNav& nav, std::string& error) {
  TOvNavGnss& p = nav.Position;
  // The mode indicator of later versions: N is no fix, D differential, E estimated.
  const std::string& mode = Field(s, 11);
  // Only status "A" is accepted, so an empty or "V" status is refused. A missing mode field reads
  // empty and passes.
  if (Field(s, 1) != "A" || mode == "N") {
    error = "no fix";
    return false;
  }
  if (!TOvNmeaNavDecoder::ParseTime(Field(s, 0), p.TimeOfDay)) {
    error = "bad time";
    return false;
  }
  if (!TOvNmeaNavDecoder::ParseLatitude(Field(s, 2), Field(s, 3), p.Latitude) ||
      !TOvNmeaNavDecoder::ParseLongitude(Field(s, 4), Field(s, 5), p.Longitude)) {
    error = "bad position";
    return false;
  }
  // Any mode other than D or E, including none, gives quality 1. Full stays false because RMC has
  // no altitude, satellites or precision.
  p.Quality = mode == "D" ? 2 : mode == "E" ? 6 : 1;
  nav.Kind = EOvNmeaNavKind::Position;
  return true;
}

bool DecodeHeading(const TOvNmeaSentence& s, TOvNmeaNav& nav, std::string& error) {
  // THS carries a mode: V means the heading is not valid.
  if (s.Type == "THS" && (Field(s, 1).empty() || Field(s, 1) == "V")) {
    error = "heading not valid";
    return false;
  }
  if (s.Type == "HDT" && !Field(s, 1).empty() && Field(s, 1) != "T") {
    error = "heading not true";
    return false;
  }
  double h = 0;
  // 360 itself is allowed and stored as 0 so that Heading stays below 360; "360.0" gives 0.
  if (!TOvNmeaNavDecoder::ParseNumber(Field(s, 0), h) || h < 0 || h > 360) {
    error = "bad heading";
    return false;
  }
  nav.Heading = h >= 360 ? 0 : h;
  nav.Kind = EOvNmeaNavKind::Heading;
  return true;
}

}  // namespace

bool TOvNmeaNavDecoder::ParseNumber(const std::string& text, double& value) {
  // Digits, at most one point, an optional leading sign; never the locale's separator.
  if (text.empty() || text.size() > 32) return false;
  // A sign is accepted only as the first character; "-", "+" or "." alone sets no digit and is
  // refused.
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  double whole = 0, scale = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        // Example: "12.5" gives 12 before the point, then scale becomes 0.1 and 12 + 5 * 0.1 =
        // 12.5.
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  if (!digits) return false;
  // "-0" gives minus zero, which still compares equal to 0, so DecodeGga reads it as quality zero.
  value = text[0] == '-' ? -whole : whole;
  return true;
}

bool TOvNmeaNavDecoder::ParseTime(const std::string& text, double& seconds) {
  // Example: "123519.50" gives hours 12, minutes 35 and seconds 19.5 from "19.50", so 12 * 3600 +
  // 35 * 60 + 19.5 = 45319.5. The first six characters must be digits, so the seconds text begins
  // with two digits and cannot carry a sign.
  if (text.size() < 6) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  double sec = 0;
  if (!ParseNumber(text.substr(4), sec)) return false;
  const int h = std::atoi(text.substr(0, 2).c_str()), m = std::atoi(text.substr(2, 2).c_str());
  // 60 seconds is a leap second.
  if (h > 23 || m > 59 || sec >= 61) return false;
  seconds = h * 3600.0 + m * 60.0 + sec;
  return true;
}

bool TOvNmeaNavDecoder::ParseLatitude(const std::string& text, const std::string& hemisphere,
                                      double& degrees) {
  double d = 0;
  // The hemisphere must be exactly "N" or "S"; lowercase or empty is refused before the angle is
  // parsed.
  if ((hemisphere != "N" && hemisphere != "S") || !ParseAngle(text, 2, 90, d)) return false;
  degrees = hemisphere == "S" ? -d : d;
  return true;
}

bool TOvNmeaNavDecoder::ParseLongitude(const std::string& text, const std::string& hemisphere,
                                       double& degrees) {
  double d = 0;
  if ((hemisphere != "E" && hemisphere != "W") || !ParseAngle(text, 3, 180, d)) return false;
  degrees = hemisphere == "W" ? -d : d;
  return true;
}

bool TOvNmeaNavDecoder::Decode(const TOvNmeaSentence& sentence, TOvNmeaNav& nav,
                               std::string& error) {
  // The reset means a sentence that is not navigation returns Kind None, and a refused one never
  // keeps values from an earlier call.
  nav = TOvNmeaNav();
  // A sentence with an empty Talker is never decoded, even when its Type matches, and returns true
  // with Kind None.
  if (!sentence.Talker.empty()) {
    if (sentence.Type == "GGA") return DecodeGga(sentence, nav, error);
    if (sentence.Type == "RMC") return DecodeRmc(sentence, nav, error);
    if (sentence.Type == "HDT" || sentence.Type == "THS")
      return DecodeHeading(sentence, nav, error);
  }
  return true;
}

bool TOvNmeaNavDecoder::DecodeLine(const std::string& line, TOvNmeaNav& nav, std::string& error) {
  TOvNmeaSentence sentence;
  nav = TOvNmeaNav();
  // nav is reset before Parse, so a line that Parse refuses still leaves nav at Kind None. error
  // is set by whichever step failed.
  return TOvNmea::Parse(line, sentence, error) && Decode(sentence, nav, error);
}

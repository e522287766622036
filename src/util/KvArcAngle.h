#pragma once
// Arc angles in degrees: parsing of degree/minute/second text and its text forms.

#include <cstdint>
#include <string>

// The eight text forms: signed (a leading "-") or unsigned (magnitude only), as decimal
// degrees, degrees and decimal minutes, degrees minutes seconds, or with milliseconds.
enum EKvArcAngleFormat : int {
  gfD12dps,
  gfDM3dps,
  gfDMS0dps,
  gfDMS3dps,
  gfD12dpu,
  gfDM3dpu,
  gfDMS0dpu,
  gfDMS3dpu
};

// Symbols of the text forms (UTF-8).
constexpr const char* kKvDegreeSign = "\xC2\xB0";
constexpr const char* kKvMinuteSign = "'";
constexpr const char* kKvSecondSign = "\"";

// The parts of an angle's magnitude.
struct TKvArcAngleFields {
  bool Negative = false;
  double Degrees = 0.0;
  double Minutes = 0.0;
  double Seconds = 0.0;
  double Milliseconds = 0.0;
  std::uint16_t DegreesInt = 0;
  std::uint8_t MinutesInt = 0;
  std::uint8_t SecondsInt = 0;
  std::uint16_t MillisecondsInt = 0;
};

class TKvArcAngle {
 public:
  TKvArcAngle() = default;
  // A real converts implicitly, taken as degrees. Nothing wraps the value.
  TKvArcAngle(double degrees) : fDegrees(degrees) {}  // NOLINT(google-explicit-constructor)

  double Degrees() const { return fDegrees; }
  void SetDegrees(double degrees) { fDegrees = degrees; }
  explicit operator double() const { return fDegrees; }

  // The degrees wrapped into [-180, 180) and [0, 360); the angle itself is unchanged.
  double ClipTo180() const;
  double ClipTo360() const;

  // Parses up to three numbers (degrees, minutes, seconds) separated by spaces, ":", the
  // degree, minute or second sign; a "-" anywhere makes the angle negative, other characters
  // are ignored. Minutes count only after whole degrees, seconds only after whole minutes.
  // Never fails: missing numbers count as 0.
  void FromString(const std::string& value);

  // The magnitude split into degrees, minutes, seconds and milliseconds. With
  // `roundMilliseconds` the whole milliseconds are rounded (halves to even) and a carry runs
  // up through seconds, minutes and degrees; the real-valued parts stay as computed.
  TKvArcAngleFields ToFields(bool roundMilliseconds) const;

  // The text form `fmt`; empty for a value outside the enumeration.
  std::string ToString(EKvArcAngleFormat fmt) const;
  // Signed degrees with exactly `decimals` decimals and the degree sign.
  std::string ToString(int decimals) const;

  // "Signed Degrees" ... "Unsigned Degrees, Minutes, Seconds and Milliseconds"; "Unknown" for
  // a value outside the enumeration.
  static std::string FormatName(EKvArcAngleFormat value);

  // Exact comparisons and unwrapped arithmetic on the degrees.
  friend bool operator==(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees == b.fDegrees;
  }
  friend bool operator!=(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees != b.fDegrees;
  }
  friend bool operator<(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees < b.fDegrees;
  }
  friend bool operator<=(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees <= b.fDegrees;
  }
  friend bool operator>(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees > b.fDegrees;
  }
  friend bool operator>=(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees >= b.fDegrees;
  }
  friend TKvArcAngle operator+(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees + b.fDegrees;
  }
  friend TKvArcAngle operator-(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees - b.fDegrees;
  }
  friend TKvArcAngle operator*(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees * b.fDegrees;
  }
  friend TKvArcAngle operator/(const TKvArcAngle& a, const TKvArcAngle& b) {
    return a.fDegrees / b.fDegrees;
  }

 private:
  double fDegrees = 0.0;
};

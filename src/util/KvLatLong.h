#pragma once
// Latitude and longitude: arc angles kept within their legal range, with hemisphere letters
// in their text forms.

#include <string>

#include "util/KvArcAngle.h"

// Helpers of the two: parsing with the negative hemisphere letter, text with the letter.
double KvGeoAngleParse(const std::string& value, char negativeLetter);
std::string KvGeoAngleText(const TKvArcAngle& angle, EKvArcAngleFormat fmt, char positiveLetter,
                           char negativeLetter);

// What the two have in common; `TAngle` supplies `Range(degrees)` (the range rule) and the
// letters `kPositiveLetter` and `kNegativeLetter`.
template <class TAngle>
class TKvGeoAngle {
 public:
  TKvGeoAngle() = default;
  // A real (or arc angle) converts implicitly; the range rule applies.
  TKvGeoAngle(double degrees)  // NOLINT(google-explicit-constructor)
      : fAngle(TAngle::Range(degrees)) {}
  TKvGeoAngle(const TKvArcAngle& angle)  // NOLINT(google-explicit-constructor)
      : TKvGeoAngle(angle.Degrees()) {}

  const TKvArcAngle& Angle() const { return fAngle; }
  double Degrees() const { return fAngle.Degrees(); }
  void SetDegrees(double degrees) { fAngle = TAngle::Range(degrees); }
  explicit operator double() const { return fAngle.Degrees(); }

  // The arc angle parsed from the text, negated when the text holds the negative hemisphere
  // letter anywhere (in either case), then brought into range.
  void FromString(const std::string& value) {
    SetDegrees(KvGeoAngleParse(value, TAngle::kNegativeLetter));
  }
  TKvArcAngleFields ToFields() const { return fAngle.ToFields(false); }
  // The angle's text, a space and the hemisphere letter: always the positive one in the
  // signed forms (a "-" carries the sign), by sign in the unsigned forms. Empty for a value
  // outside the enumeration.
  std::string ToString(EKvArcAngleFormat fmt) const {
    return KvGeoAngleText(fAngle, fmt, TAngle::kPositiveLetter, TAngle::kNegativeLetter);
  }

  friend bool operator==(const TAngle& a, const TAngle& b) { return a.fAngle == b.fAngle; }
  friend bool operator!=(const TAngle& a, const TAngle& b) { return a.fAngle != b.fAngle; }
  friend bool operator<(const TAngle& a, const TAngle& b) { return a.fAngle < b.fAngle; }
  friend bool operator<=(const TAngle& a, const TAngle& b) { return a.fAngle <= b.fAngle; }
  friend bool operator>(const TAngle& a, const TAngle& b) { return a.fAngle > b.fAngle; }
  friend bool operator>=(const TAngle& a, const TAngle& b) { return a.fAngle >= b.fAngle; }
  // Arithmetic on the degrees; the result is brought into range.
  friend TAngle operator+(const TAngle& a, const TAngle& b) { return a.Degrees() + b.Degrees(); }
  friend TAngle operator-(const TAngle& a, const TAngle& b) { return a.Degrees() - b.Degrees(); }
  friend TAngle operator*(const TAngle& a, const TAngle& b) { return a.Degrees() * b.Degrees(); }
  friend TAngle operator/(const TAngle& a, const TAngle& b) { return a.Degrees() / b.Degrees(); }

 private:
  TKvArcAngle fAngle;
};

// Latitude, -90 to 90: values beyond are clamped; NaN reads as 0.
class TKvLatitude : public TKvGeoAngle<TKvLatitude> {
 public:
  using TKvGeoAngle::TKvGeoAngle;
  static constexpr char kPositiveLetter = 'N';
  static constexpr char kNegativeLetter = 'S';
  static double Range(double degrees);
};

// Longitude, above -180 up to 180: values beyond wrap by whole turns (-180 becomes 180);
// infinities and NaN read as 0.
class TKvLongitude : public TKvGeoAngle<TKvLongitude> {
 public:
  using TKvGeoAngle::TKvGeoAngle;
  static constexpr char kPositiveLetter = 'E';
  static constexpr char kNegativeLetter = 'W';
  static double Range(double degrees);
};

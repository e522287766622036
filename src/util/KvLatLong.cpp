/*
 * Range rules and text helpers for the latitude and longitude template: every constructor and
 * setter there passes degrees through Range, and parsing and formatting add the hemisphere letter.
 */
#include "util/KvLatLong.h"

#include <cmath>

#include "util/KvText.h"

double KvGeoAngleParse(const std::string& value, char negativeLetter) {
  TKvArcAngle angle;
  angle.FromString(value);
  // Upper-casing lets a lowercase letter count too, and the letter flips the parsed sign wherever
  // it stands.
  const bool negate = KvUpperCase(value).find(negativeLetter) != std::string::npos;
  return negate ? -angle.Degrees() : angle.Degrees();
}

std::string KvGeoAngleText(const TKvArcAngle& angle, EKvArcAngleFormat fmt, char positiveLetter,
                           char negativeLetter) {
  if (fmt < gfD12dps || fmt > gfDMS3dpu) return std::string();
  const bool usePositive = fmt <= gfDMS3dps || angle.Degrees() >= 0.0;
  return angle.ToString(fmt) + ' ' + (usePositive ? positiveLetter : negativeLetter);
}

double TKvLatitude::Range(double degrees) {
  if (std::isnan(degrees)) return 0.0;
  if (degrees > 90.0) return 90.0;
  if (degrees < -90.0) return -90.0;
  return degrees;
}

// Whole turns are removed by an exact remainder, so any finite value lands in range at once.
double TKvLongitude::Range(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  double r = std::fmod(degrees, 360.0);
  // fmod keeps the input's sign: 540 leaves 180, which is kept; 190 becomes -170; -180 becomes
  // 180.
  if (r > 180.0) {
    r -= 360.0;
  } else if (r <= -180.0) {
    r += 360.0;
  }
  return r;
}

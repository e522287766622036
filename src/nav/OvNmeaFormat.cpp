/*
 * Formats numbers, times and angles for NMEA with integer arithmetic after a single rounding, then
 * assembles PSIMSSB, GGA and HDT sentences and finishes each with its checksum.
 */
#include "nav/OvNmeaFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "nav/OvNmea.h"

std::string TOvNmeaFormat::Fixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 12) decimals = 12;
  const double scale = std::pow(10.0, decimals);
  // Values that are not finite, or too large for a long long once scaled, become an empty field.
  if (!std::isfinite(value) || std::fabs(value) * scale > 9e18) return std::string();
  const long long units = std::llround(std::fabs(value) * scale);
  const long long whole = units / static_cast<long long>(scale);
  const long long frac = units % static_cast<long long>(scale);
  char text[64];
  // No minus sign is written when the value rounds to zero: Fixed(-0.004, 2) gives "0.00", while
  // Fixed(-1.5, 0) gives "-2".
  const char* sign = (value < 0 && units != 0) ? "-" : "";
  if (decimals == 0) {
    std::snprintf(text, sizeof text, "%s%lld", sign, whole);
  } else {
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", sign, whole, decimals, frac);
  }
  return text;
}

namespace {

std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
  constexpr long long kMicroMinutesPerDegree = 60LL * 1000000LL;
  // Rounding once to millionths of a minute avoids minutes of 60.000000: 52.5 degrees is
  // 3150000000, which is 52 degrees and 30.000000 minutes, "5230.000000,N". Values that are not
  // finite or exceed 360 degrees print as zero.
  const long long total = std::isfinite(degrees) && std::fabs(degrees) <= 360
                              ? std::llround(std::fabs(degrees) * kMicroMinutesPerDegree)
                              : 0;
  const long long deg = total / kMicroMinutesPerDegree;
  const long long micro = total % kMicroMinutesPerDegree;
  char text[48];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%06lld,%c", degreeDigits, deg, micro / 1000000,
                micro % 1000000, degrees < 0 && total != 0 ? negative : positive);
  return text;
}

}  // namespace

std::string TOvNmeaFormat::Time(double timeOfDay) {
  constexpr long long kDay = 8640000;  // centiseconds
  // The time is rounded to centiseconds before it is split: 3723.456 s gives 372346, "010203.46",
  // and -1 s wraps to "235959.00".
  long long cs = std::isfinite(timeOfDay) ? std::llround(timeOfDay * 100) % kDay : 0;
  if (cs < 0) cs += kDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld%02lld%02lld.%02lld", cs / 360000, cs / 6000 % 60,
                cs / 100 % 60, cs % 100);
  return text;
}

std::string TOvNmeaFormat::Latitude(double degrees) {
  return Angle(degrees, 2, 'N', 'S');
}

std::string TOvNmeaFormat::Longitude(double degrees) {
  return Angle(degrees, 3, 'E', 'W');
}

std::string TOvNmeaFormat::Psimssb(double timeOfDay, int beaconId, double east, double north,
                                   double depth) {
  char target[8];
  // Only two digits fit, so ids are taken modulo 100 and negative ids become B00.
  std::snprintf(target, sizeof target, "B%02d", beaconId < 0 ? 0 : beaconId % 100);
  return TOvNmea::Finish("PSIMSSB," + Time(timeOfDay) + "," + target + ",A,,C,N,M," +
                         Fixed(east, 2) + "," + Fixed(north, 2) + "," + Fixed(depth, 2) + ",,N,,");
}

std::string TOvNmeaFormat::Gga(const TOvNavGnss& p, const std::string& talker) {
  char counts[16];
  // A quality outside 0..9 and a satellite count outside 0..99 are written as 0, and a
  // non-positive HDOP is written as an empty field.
  std::snprintf(counts, sizeof counts, "%d,%02d", p.Quality < 0 || p.Quality > 9 ? 0 : p.Quality,
                p.Satellites < 0 || p.Satellites > 99 ? 0 : p.Satellites);
  const std::string hdop = p.Hdop > 0 ? Fixed(p.Hdop, 1) : std::string();
  return TOvNmea::Finish(talker + "GGA," + Time(p.TimeOfDay) + "," + Latitude(p.Latitude) + "," +
                         Longitude(p.Longitude) + "," + counts + "," + hdop + "," +
                         Fixed(p.Altitude, 2) + ",M," + Fixed(p.GeoidSep, 2) + ",M,,");
}

std::string TOvNmeaFormat::Hdt(double heading, const std::string& talker) {
  // The heading is written as given, with two decimals and "T" for true.
  return TOvNmea::Finish(talker + "HDT," + Fixed(heading, 2) + ",T");
}

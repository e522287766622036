/*
 * Converts a degree value to and from degree/minute/second text. FromString scans the text once
 * into up to three digit fields and then combines them. ToFields splits the magnitude into real
 * and whole parts, optionally rounding milliseconds with a carry. ToString picks one of four
 * layouts by the format's value modulo 4 and adds a sign only for the first four formats.
 */
#include "util/KvArcAngle.h"

#include <cmath>
#include <cstring>

#include "util/KvFormat.h"
#include "util/KvMath.h"
#include "util/KvRound.h"
#include "util/KvText.h"

namespace {

// Fractional part toward zero; ToFields passes only non-negative values, so Frac(12.75) = 0.75.
double Frac(double x) {
  return x - std::trunc(x);
}

// Length of the degree sign at `i` (UTF-8, or the single Latin-1 byte), or 0.
std::size_t DegreeSignAt(const std::string& text, std::size_t i) {
  if (text.compare(i, 2, kKvDegreeSign) == 0) return 2;
  return static_cast<unsigned char>(text[i]) == 0xB0 ? 1 : 0;
}

}  // namespace

double TKvArcAngle::ClipTo180() const {
  return TKvMath::DegreesClipTo180(fDegrees);
}
double TKvArcAngle::ClipTo360() const {
  return TKvMath::DegreesClipTo360(fDegrees);
}

void TKvArcAngle::FromString(const std::string& value) {
  fDegrees = 0.0;
  const std::string text = KvUpperCase(KvTrim(value));
  if (text.empty()) return;

  constexpr int kFieldCount = 3;  // degrees, minutes, seconds
  std::string field[kFieldCount];
  bool hasSeparator[kFieldCount] = {false, false, false};
  const char sep = KvDecimalSeparator();
  bool negative = false;
  bool accepting = true;
  bool inNumber = false;
  int k = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::size_t degreeLen = DegreeSignAt(text, i);
    if (c == '-') {
      negative = true;
    } else if (inNumber && (c == ' ' || c == ':' || c == '\'' || c == '"' || degreeLen > 0)) {
      inNumber = false;
      if (++k >= kFieldCount) accepting = false;
    } else if (accepting && (c == sep || (c >= '0' && c <= '9'))) {
      field[k] += c;
      inNumber = true;
      if (c == sep) hasSeparator[k] = true;
    }
    // Skips the second byte of a UTF-8 degree sign, which is 0xB0 and would otherwise be read
    // again as a Latin-1 degree sign.
    if (degreeLen > 1) i += degreeLen - 1;
  }

  double part[kFieldCount] = {0.0, 0.0, 0.0};
  for (int f = 0; f < kFieldCount; ++f) {
    if (!KvTryStrToFloat(field[f], part[f])) part[f] = 0.0;
  }
  double result = part[0];
  // A decimal separator in the degrees discards minutes and seconds: "12.5 30" gives 12.5, while
  // "12 30 36" gives 12 + 0.5 + 0.01 = 12.51.
  if (!hasSeparator[0]) {
    result += part[1] / 60.0;
    if (!hasSeparator[1]) result += part[2] / 3600.0;
  }
  fDegrees = negative ? -result : result;
}

TKvArcAngleFields TKvArcAngle::ToFields(bool roundMilliseconds) const {
  TKvArcAngleFields f;
  f.Negative = fDegrees < 0.0;
  f.Degrees = std::fabs(fDegrees);
  f.Minutes = Frac(f.Degrees) * 60.0;
  f.Seconds = Frac(f.Minutes) * 60.0;
  f.Milliseconds = Frac(f.Seconds) * 1000.0;
  f.DegreesInt = KvFloor<std::uint16_t>(f.Degrees);
  f.MinutesInt = KvFloor<std::uint8_t>(f.Minutes);
  f.SecondsInt = KvFloor<std::uint8_t>(f.Seconds);
  f.MillisecondsInt = KvFloor<std::uint16_t>(f.Milliseconds);
  if (roundMilliseconds) {
    f.MillisecondsInt = KvRound<std::uint16_t>(f.Milliseconds);
    // For example, 0.9999999 s rounds to 1000 ms, which becomes 0 ms and one more second.
    if (f.MillisecondsInt >= 1000) {
      f.MillisecondsInt -= 1000;
      if (++f.SecondsInt >= 60) {
        f.SecondsInt -= 60;
        if (++f.MinutesInt >= 60) {
          f.MinutesInt -= 60;
          // Degrees stop at 65535 instead of wrapping the 16-bit field.
          if (f.DegreesInt < UINT16_MAX) ++f.DegreesInt;
        }
      }
    }
  }
  return f;
}

std::string TKvArcAngle::ToString(EKvArcAngleFormat fmt) const {
  if (fmt < gfD12dps || fmt > gfDMS3dpu) return std::string();
  const TKvArcAngleFields f = ToFields(true);
  // Formats 4 to 7 write the magnitude only.
  std::string text = f.Negative && fmt <= gfDMS3dps ? "-" : "";
  // The layouts repeat in blocks of four, so the labels of the signed formats also serve the
  // unsigned ones.
  switch (fmt % 4) {
    case gfD12dps:
      text += KvFormat("%0.12f%s", f.Degrees, kKvDegreeSign);
      break;
    case gfDM3dps: {
      // Whole degrees and minutes to three decimals, without the millisecond carry; minutes
      // that would show as 60.000 carry into the degrees instead.
      const TKvArcAngleFields u = ToFields(false);
      unsigned degrees = u.DegreesInt;
      std::string minutes = KvFormat("%0.3f", u.Minutes);
      // Six characters starting with "60" can only be "60.000". For example, 59.9996 minutes
      // formats as 60.000 and becomes one more degree with 0.000.
      if (minutes.size() == 6 && minutes.compare(0, 2, "60") == 0) {
        ++degrees;
        minutes = KvFormat("%0.3f", 0.0);
      }
      text += KvFormat("%u%s %s%s", degrees, kKvDegreeSign, minutes.c_str(), kKvMinuteSign);
      break;
    }
    case gfDMS0dps:
      text +=
          KvFormat("%u%s %u%s %u%s", unsigned{f.DegreesInt}, kKvDegreeSign, unsigned{f.MinutesInt},
                   kKvMinuteSign, unsigned{f.SecondsInt}, kKvSecondSign);
      break;
    default:
      // The ".3" precision pads milliseconds to three digits, so 5 ms shows as ".005".
      text += KvFormat("%u%s %u%s %u.%.3u%s", unsigned{f.DegreesInt}, kKvDegreeSign,
                       unsigned{f.MinutesInt}, kKvMinuteSign, unsigned{f.SecondsInt},
                       unsigned{f.MillisecondsInt}, kKvSecondSign);
      break;
  }
  return text;
}

std::string TKvArcAngle::ToString(int decimals) const {
  // A negative count of decimals gives no decimals.
  return KvFormat("%0.*f%s", decimals < 0 ? 0 : decimals, fDegrees, kKvDegreeSign);
}

std::string TKvArcAngle::FormatName(EKvArcAngleFormat value) {
  static const char* const kNames[] = {
      "Signed Degrees",
      "Signed Degrees and Minutes",
      "Signed Degrees, Minutes and Seconds",
      "Signed Degrees, Minutes, Seconds and Milliseconds",
      "Unsigned Degrees",
      "Unsigned Degrees and Minutes",
      "Unsigned Degrees, Minutes and Seconds",
      "Unsigned Degrees, Minutes, Seconds and Milliseconds",
  };
  if (value < gfD12dps || value > gfDMS3dpu) return "Unknown";
  // The names follow the enumeration order, so the value indexes the array directly.
  return kNames[value];
}

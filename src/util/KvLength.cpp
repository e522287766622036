/*
 * Stores every length in metres and converts through a table of units per metre, so reading in a
 * unit multiplies and setting from one divides. Parsing sorts the text's characters into a number
 * and a unit word, then matches the word against the table's symbols. The overloads that take no
 * unit read the module-wide default at each call, so changing it changes their later results.
 */
#include "util/KvLength.h"

#include <algorithm>

#include "util/KvFormat.h"
#include "util/KvText.h"

// Units per metre: the reciprocals of the international inch, foot, yard, statute mile and
// fathom, stored as constants.
const EKvUnitDef TKvLength::kUnits[kUnitCount] = {
    {"Millimetres", "mm", 1000.0},
    {"Centimetres", "cm", 100.0},
    {"Metres", "m", 1.0},
    {"Kilometres", "km", 0.001},
    {"Inches", "in", 39.37007874015748},
    {"Feet", "ft", 3.280839895013123},
    {"Yards", "yd", 1.093613298337708},
    {"Miles", "mi", 0.000621371192237334},
    {"Fathoms", "ftm", 0.5468066491688539},
};

namespace {
// Shared by every TKvLength and read afresh on each call, never cached in a length.
EKvLengthUnits gDefaultUnits = ulMetres;
}  // namespace

// A unit outside the enumeration reads as metres rather than beyond the table.
const EKvUnitDef& TKvLength::Def(EKvLengthUnits units) {
  const int i = static_cast<int>(units);
  return kUnits[i >= 0 && i < kUnitCount ? i : static_cast<int>(ulMetres)];
}

double TKvLength::GetValue(EKvLengthUnits units) const {
  return MetresTo(units, fMetres);
}
double TKvLength::GetValueDefault() const {
  return GetValue(gDefaultUnits);
}
void TKvLength::SetValue(EKvLengthUnits units, double value) {
  fMetres = MetresFrom(units, value);
}
void TKvLength::SetValueDefault(double value) {
  SetValue(gDefaultUnits, value);
}

void TKvLength::FromString(const std::string& value) {
  FromString(value, gDefaultUnits);
}

void TKvLength::FromString(const std::string& value, EKvLengthUnits unitsDefault) {
  const char sep = KvDecimalSeparator();
  std::string number;
  std::string unit;
  for (char c : KvLowerCase(value)) {
    // With '.' as the separator, "km 1.5" and "1.5km" both give the number "1.5" and the unit
    // "km".
    if (c == '-' || c == sep || (c >= '0' && c <= '9')) {
      number += c;
    } else if (static_cast<unsigned char>(c) > 32) {
      unit += c;
    }
  }
  double n = 0.0;
  // An empty or unparsable number gives 0 metres, whatever the unit.
  if (!KvTryStrToFloat(number, n)) n = 0.0;
  SetValue(StrToUnitsDef(unit, unitsDefault), n);
}

std::string TKvLength::ToString(int decimals) const {
  return ToString(gDefaultUnits, decimals);
}
std::string TKvLength::ToString(EKvLengthUnits units, int decimals) const {
  return ToString(fMetres, units, decimals);
}
std::string TKvLength::ToString(double metres, EKvLengthUnits units, int decimals) {
  // Negative decimals count as 0: ToString(1.0, ulFeet, 2) gives "3.28 ft".
  return KvFormat("%.*f %s", std::max(decimals, 0), MetresTo(units, metres), Def(units).Symbol);
}

double TKvLength::MetresFrom(EKvLengthUnits units, double value) {
  // Scalar is units per metre, so 12 in / 39.37 gives about 0.3048 m.
  return value / Def(units).Scalar;
}
double TKvLength::MetresTo(EKvLengthUnits units, double value) {
  return value * Def(units).Scalar;
}

EKvLengthUnits TKvLength::StrToUnitsDef(const std::string& value, EKvLengthUnits unitsDefault) {
  const std::string symbol = KvLowerCase(KvTrim(value));
  for (int i = 0; i < kUnitCount; ++i) {
    // A whole-symbol match only: "M" gives metres, while "mtr" falls back to the default.
    if (symbol == KvLowerCase(kUnits[i].Symbol)) return static_cast<EKvLengthUnits>(i);
  }
  return unitsDefault;
}

std::string TKvLength::UnitName(EKvLengthUnits units) {
  return Def(units).Name;
}
std::string TKvLength::UnitSymbol(EKvLengthUnits units) {
  return Def(units).Symbol;
}

EKvLengthUnits TKvLength::DefaultUnits() {
  return gDefaultUnits;
}
void TKvLength::SetDefaultUnits(EKvLengthUnits units) {
  gDefaultUnits = units;
}

#pragma once
// Lengths: a value that always holds metres, converted to and from nine length units, parsed
// from text typed by a user and formatted with a unit symbol.

#include <string>

// Length units; the ordinal indexes the unit table.
enum EKvLengthUnits : int {
  ulMillimetres,
  ulCentimetres,
  ulMetres,
  ulKilometres,
  ulInches,
  ulFeet,
  ulYards,
  ulMiles,
  ulFathoms
};

// One unit: its name, its symbol and how many of it make one metre.
struct EKvUnitDef {
  const char* Name;
  const char* Symbol;
  double Scalar;
};

class TKvLength {
 public:
  static constexpr int kUnitCount = 9;
  // The unit table, indexed by EKvLengthUnits.
  static const EKvUnitDef kUnits[kUnitCount];

  TKvLength() = default;
  // A real converts implicitly, taken as metres.
  TKvLength(double metres) : fMetres(metres) {}  // NOLINT(google-explicit-constructor)
  TKvLength(double value, EKvLengthUnits units) { SetValue(units, value); }

  double Metres() const { return fMetres; }
  void SetMetres(double metres) { fMetres = metres; }
  explicit operator double() const { return fMetres; }

  double GetValue(EKvLengthUnits units) const;
  double GetValueDefault() const;
  void SetValue(EKvLengthUnits units, double value);
  void SetValueDefault(double value);

  // Parses a number with an optional unit symbol. Characters are sorted, not tokenised: every
  // "-", decimal separator and digit joins the number and every other visible character the
  // unit word, wherever they stand. No number gives 0; an unknown unit word gives
  // `unitsDefault`. Never fails.
  void FromString(const std::string& value);
  void FromString(const std::string& value, EKvLengthUnits unitsDefault);

  // "%0.*f %s": exactly `decimals` decimals, a space, the symbol.
  std::string ToString(int decimals) const;
  std::string ToString(EKvLengthUnits units, int decimals) const;
  static std::string ToString(double metres, EKvLengthUnits units, int decimals);

  static double MetresFrom(EKvLengthUnits units, double value);
  static double MetresTo(EKvLengthUnits units, double value);
  // The unit whose symbol equals the trimmed text without regard to case; else the default.
  static EKvLengthUnits StrToUnitsDef(const std::string& value, EKvLengthUnits unitsDefault);
  static std::string UnitName(EKvLengthUnits units);
  static std::string UnitSymbol(EKvLengthUnits units);

  // The module's default unit (metres unless changed).
  static EKvLengthUnits DefaultUnits();
  static void SetDefaultUnits(EKvLengthUnits units);

  // Exact comparisons and arithmetic on the metres.
  friend TKvLength operator-(const TKvLength& a) { return TKvLength(-a.fMetres); }
  friend bool operator==(const TKvLength& a, const TKvLength& b) { return a.fMetres == b.fMetres; }
  friend bool operator!=(const TKvLength& a, const TKvLength& b) { return a.fMetres != b.fMetres; }
  friend bool operator<(const TKvLength& a, const TKvLength& b) { return a.fMetres < b.fMetres; }
  friend bool operator<=(const TKvLength& a, const TKvLength& b) { return a.fMetres <= b.fMetres; }
  friend bool operator>(const TKvLength& a, const TKvLength& b) { return a.fMetres > b.fMetres; }
  friend bool operator>=(const TKvLength& a, const TKvLength& b) { return a.fMetres >= b.fMetres; }
  friend TKvLength operator+(const TKvLength& a, const TKvLength& b) {
    return TKvLength(a.fMetres + b.fMetres);
  }
  friend TKvLength operator-(const TKvLength& a, const TKvLength& b) {
    return TKvLength(a.fMetres - b.fMetres);
  }
  friend TKvLength operator*(const TKvLength& a, const TKvLength& b) {
    return TKvLength(a.fMetres * b.fMetres);
  }
  friend TKvLength operator/(const TKvLength& a, const TKvLength& b) {
    return TKvLength(a.fMetres / b.fMetres);
  }

 private:
  static const EKvUnitDef& Def(EKvLengthUnits units);

  double fMetres = 0.0;
};

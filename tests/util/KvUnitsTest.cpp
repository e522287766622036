/*
 * Tests TKvLength, which stores a length in metres and converts it through a per-unit table of
 * scalars. It also parses text with an optional unit symbol and formats with fixed decimals
 * followed by the symbol.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/KvLength.h"

namespace {

// kUnits is indexed by the enumeration, and its Scalar is units per metre, e.g. 1000 for
// millimetres. The loop also checks that the ordinals run from 0 to 8 without gaps and match
// kUnitCount.
TEST(KvLengthUnits, TableInEnumerationOrder) {
  struct {
    EKvLengthUnits units;
    const char* name;
    const char* symbol;
    double scalar;
  } const cases[] = {{ulMillimetres, "Millimetres", "mm", 1000},
                     {ulCentimetres, "Centimetres", "cm", 100},
                     {ulMetres, "Metres", "m", 1},
                     {ulKilometres, "Kilometres", "km", 0.001},
                     {ulInches, "Inches", "in", 1 / 0.0254},
                     {ulFeet, "Feet", "ft", 1 / 0.3048},
                     {ulYards, "Yards", "yd", 1 / 0.9144},
                     {ulMiles, "Miles", "mi", 1 / 1609.344},
                     {ulFathoms, "Fathoms", "ftm", 1 / 1.8288}};
  int ordinal = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.units), ordinal++);
    EXPECT_EQ(TKvLength::UnitName(c.units), c.name);
    EXPECT_EQ(TKvLength::UnitSymbol(c.units), c.symbol);
    EXPECT_DOUBLE_EQ(TKvLength::kUnits[c.units].Scalar, c.scalar) << c.name;
    // Converting to the unit and back returns the metres.
    EXPECT_DOUBLE_EQ(TKvLength::MetresFrom(c.units, TKvLength::MetresTo(c.units, 12.5)), 12.5);
    EXPECT_DOUBLE_EQ(TKvLength(1, c.units).GetValue(c.units), 1);
  }
  EXPECT_EQ(TKvLength::kUnitCount, ordinal);
}

TEST(KvLengthUnits, ValueAccess) {
  TKvLength len;
  EXPECT_EQ(len.Metres(), 0);
  len.SetValue(ulKilometres, 1.5);
  EXPECT_DOUBLE_EQ(len.Metres(), 1500);
  EXPECT_DOUBLE_EQ(len.GetValue(ulCentimetres), 150000);
  EXPECT_DOUBLE_EQ(len.GetValueDefault(), 1500);
  len.SetValueDefault(2);
  EXPECT_EQ(len.Metres(), 2);
  EXPECT_EQ(TKvLength::DefaultUnits(), ulMetres);
  EXPECT_DOUBLE_EQ(TKvLength(12, ulFeet).Metres(), 12 / 3.280839895013123);
}

// Matching is by symbol only, ignoring case and surrounding spaces. Full names such as "feet" or
// "metres", and empty text, fall back to the default passed in.
TEST(KvLengthUnits, StrToUnitsDefMatchesSymbolsOnly) {
  struct {
    const char* text;
    EKvLengthUnits out;
  } const cases[] = {{"km", ulKilometres}, {" KM ", ulKilometres}, {"Ft", ulFeet},
                     {"ftm", ulFathoms},   {"feet", ulYards},      {"", ulYards},
                     {"M", ulMetres},      {"mi", ulMiles},        {"metres", ulYards}};
  for (const auto& c : cases) {
    EXPECT_EQ(TKvLength::StrToUnitsDef(c.text, ulYards), c.out) << c.text;
  }
}

struct TParseCase {
  const char* text;
  double metres;
};

class KvLengthParse : public ::testing::TestWithParam<TParseCase> {};

// Starting at 99 shows that a failed parse sets 0. The cases fit number characters and letters
// being gathered separately wherever they stand: "k1m5" reads 15 km and "1e3 m" reads 13 metres.
// An unknown word such as "furlongs" leaves metres. A second decimal point or a trailing dash
// turns the number into 0.
TEST_P(KvLengthParse, FromString) {
  TKvLength len(99);
  len.FromString(GetParam().text);
  EXPECT_DOUBLE_EQ(len.Metres(), GetParam().metres) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KvLengthParse,
    ::testing::Values(TParseCase{"1.5 km", 1500}, TParseCase{"12 ft", 12 / 3.280839895013123},
                      TParseCase{"5", 5}, TParseCase{"3 M", 3}, TParseCase{"5 furlongs", 5},
                      TParseCase{"1e3 m", 13}, TParseCase{"km", 0}, TParseCase{"", 0},
                      TParseCase{"-2.5cm", -0.025}, TParseCase{"k1m5", 15000},
                      TParseCase{"1.2.3 m", 0}, TParseCase{"5-", 0}, TParseCase{"\t7\tmm", 0.007},
                      TParseCase{"2 FTM", 2 / 0.5468066491688539}));

// Text without a symbol takes the default unit passed in, so 250 cm gives 2.5 m. A symbol in the
// text overrides it.
TEST(KvLengthParse, DefaultUnitApplies) {
  TKvLength len;
  len.FromString("250", ulCentimetres);
  EXPECT_DOUBLE_EQ(len.Metres(), 2.5);
  len.FromString("250 mm", ulCentimetres);
  EXPECT_DOUBLE_EQ(len.Metres(), 0.25);
  // A number too long to be finite counts as no number.
  len.FromString(std::string(400, '9') + " m");
  EXPECT_EQ(len.Metres(), 0);
}

// The decimal count is fixed, a negative count acts as zero, and a space separates the number from
// the symbol. The one-argument form formats in metres.
TEST(KvLengthFormat, FixedDecimalsAndSymbol) {
  struct {
    double metres;
    EKvLengthUnits units;
    int decimals;
    const char* text;
  } const cases[] = {{1, ulFeet, 1, "3.3 ft"},          {1500, ulKilometres, 2, "1.50 km"},
                     {0.5, ulMillimetres, 0, "500 mm"}, {-2, ulMetres, 3, "-2.000 m"},
                     {2.5, ulMetres, 0, "2 m"},         {1609.344, ulMiles, 4, "1.0000 mi"},
                     {1, ulInches, 2, "39.37 in"},      {0, ulFathoms, -1, "0 ftm"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TKvLength::ToString(c.metres, c.units, c.decimals), c.text);
    EXPECT_EQ(TKvLength(c.metres).ToString(c.units, c.decimals), c.text);
  }
  EXPECT_EQ(TKvLength(12.345).ToString(2), "12.35 m");
}

// Operators combine the stored metres directly, so even a * b gives a length, 4.5, and equality
// compares exact values.
TEST(KvLengthOperators, ExactArithmeticAndComparison) {
  const TKvLength a(3), b(1.5);
  EXPECT_EQ((a + b).Metres(), 4.5);
  EXPECT_EQ((a - b).Metres(), 1.5);
  EXPECT_EQ((a * b).Metres(), 4.5);
  EXPECT_EQ((a / b).Metres(), 2);
  EXPECT_EQ((-a).Metres(), -3);
  EXPECT_EQ(static_cast<double>(a), 3);
  const TKvLength fromReal = 7.25;
  EXPECT_EQ(fromReal.Metres(), 7.25);
  EXPECT_TRUE(a == TKvLength(3));
  EXPECT_FALSE(TKvLength(0.1 + 0.2) == TKvLength(0.3));  // no tolerance
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(b <= b);
  EXPECT_TRUE(a > b);
  EXPECT_TRUE(a >= a);
  EXPECT_FALSE(a < a);
}

}  // namespace

/*
 * Exercises the angle and position value types. TKvArcAngle is tested for text parsing, for
 * splitting into degree, minute, second and millisecond fields, for formatting and for unwrapped
 * arithmetic. TKvLatitude and TKvLongitude apply a range rule on construction, on SetDegrees and
 * on each operator result. The position types are built from these: TKvPositionLL pairs a latitude
 * and a longitude. TKvPositionNE holds easting and northing lengths and derives azimuth, distance
 * and horizontal moves. TKvPositionNEH adds a height for vertical distance and elevation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "util/KvArcAngle.h"
#include "util/KvLatLong.h"
#include "util/KvPosition.h"

namespace {

// kInf and kNaN feed the overflow and range tests, and kDeg is the mark that formatted text
// carries after the degree number.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kDeg = "\xC2\xB0";

struct TTextCase {
  const char* text;
  double degrees;
};

// Fields are split on spaces, colons or degree, minute and second marks, so "12 30 45" gives 12 +
// 30/60 + 45/3600 = 12.5125. A fourth field is ignored, and letters are skipped without signing
// the value. Per the table, a dash between digits signs the joined number, so "12-30" reads as
// -1230.
TEST(KvArcAngleParse, FieldsSignsAndSeparators) {
  const TTextCase cases[] = {
      {"12 30 45", 12.5125},
      {"12.5 30", 12.5},
      {"12 30.5 15", 12 + 30.5 / 60},
      {"-12\xC2\xB0"
       "30'",
       -12.5},
      {"1 2 3 4", 1 + 2 / 60.0 + 3 / 3600.0},
      {"12-30", -1230},
      {"", 0},
      {"   ", 0},
      {"N", 0},
      {"12:30:36", 12.51},
      {"1:2.3.4:5", 1},  // invalid decimal minutes count as 0, seconds then ignored
      {"12\xC2\xB0 30' 36\"", 12.51},
      {"  45  ", 45},
      {"12  30", 12.5},  // repeated separators are ignored
      {"12.3.4 30", 0},  // invalid decimal degrees count as 0; minutes then ignored
      {"S 33 52 W", 33 + 52 / 60.0},
      {"0 0 1", 1 / 3600.0},
      {"12\xB0"
       "30",
       12.5},  // an 8-bit degree sign also separates
  };
  for (const auto& c : cases) {
    // Starting at 99 shows that empty or unreadable text sets 0 rather than keeping the old value.
    TKvArcAngle a(99);
    a.FromString(c.text);
    EXPECT_NEAR(a.Degrees(), c.degrees, 1e-12) << c.text;
  }
}

// -12.5125 splits into the magnitude 12.5125, minutes 0.5125 × 60 = 30.75 and seconds 0.75 × 60 =
// 45, and Negative holds the sign.
TEST(KvArcAngleFields, SplitAndCarry) {
  const TKvArcAngleFields f = TKvArcAngle(-12.5125).ToFields(false);
  EXPECT_TRUE(f.Negative);
  EXPECT_DOUBLE_EQ(f.Degrees, 12.5125);
  EXPECT_NEAR(f.Minutes, 30.75, 1e-9);
  EXPECT_NEAR(f.Seconds, 45, 1e-7);
  EXPECT_EQ(f.DegreesInt, 12);
  EXPECT_EQ(f.MinutesInt, 30);
  // 45 seconds may be 44.99999...; the whole value is what the floor gives.
  EXPECT_EQ(f.SecondsInt, static_cast<unsigned>(std::floor(f.Seconds)));

  // 10.9999999 degrees is 10° 59' 59.99964". With millisecond rounding the seconds reach 60.000
  // and carry up to 11° 0' 0.000", while the real Minutes field keeps 59.999994.
  const TKvArcAngleFields r = TKvArcAngle(10.9999999).ToFields(true);
  EXPECT_FALSE(r.Negative);
  EXPECT_EQ(r.DegreesInt, 11);
  EXPECT_EQ(r.MinutesInt, 0);
  EXPECT_EQ(r.SecondsInt, 0);
  EXPECT_EQ(r.MillisecondsInt, 0);
  EXPECT_NEAR(r.Minutes, 59.999994, 1e-6);  // real parts are left as computed
  // Without rounding, the whole fields are floors: 59.99964 seconds gives 59 seconds and 999
  // milliseconds.
  const TKvArcAngleFields n = TKvArcAngle(10.9999999).ToFields(false);
  EXPECT_EQ(n.DegreesInt, 10);
  EXPECT_EQ(n.MinutesInt, 59);
  EXPECT_EQ(n.SecondsInt, 59);
  EXPECT_EQ(n.MillisecondsInt, 999);
}

// Infinite, NaN and huge inputs must still leave the whole minute, second and millisecond fields
// in range. The whole degree field stops at 65535, as 70000.5 shows.
TEST(KvArcAngleFields, ExtremeValuesDoNotOverflow) {
  for (double v : {1e300, -1e300, kInf, kNaN, 70000.0}) {
    const TKvArcAngleFields f = TKvArcAngle(v).ToFields(true);
    EXPECT_LE(f.MinutesInt, 59);
    EXPECT_LE(f.SecondsInt, 59);
    EXPECT_LE(f.MillisecondsInt, 999);
  }
  EXPECT_EQ(TKvArcAngle(70000.5).ToFields(false).DegreesInt, 65535);
}

struct TFormatCase {
  double degrees;
  EKvArcAngleFormat fmt;
  std::string text;
};

TEST(KvArcAngleFormat, TextForms) {
  const TFormatCase cases[] = {
      {12.5, gfDM3dps, "12" + kDeg + " 30.000'"},
      {-12.5, gfDM3dps, "-12" + kDeg + " 30.000'"},
      {-12.5, gfDM3dpu, "12" + kDeg + " 30.000'"},
      {-0.5, gfDMS0dps, "-0" + kDeg + " 30' 0\""},
      {-0.5, gfDMS0dpu, "0" + kDeg + " 30' 0\""},
      {12.5125, gfD12dps, "12.512500000000" + kDeg},
      {-12.5125, gfD12dps, "-12.512500000000" + kDeg},
      {-12.5125, gfD12dpu, "12.512500000000" + kDeg},
      {10.9999999, gfDMS3dps, "11" + kDeg + " 0' 0.000\""},
      {12.51, gfDMS3dpu, "12" + kDeg + " 30' 36.000\""},
      {1.0 + 1.0 / 3600 + 0.0052 / 3600, gfDMS3dps, "1" + kDeg + " 0' 1.005\""},
      {12.99999999, gfDMS0dps, "13" + kDeg + " 0' 0\""},
      // Minutes that would read 60.000 carry into the degrees.
      {10.9999999, gfDM3dps, "11" + kDeg + " 0.000'"},
      {10.99999999, gfDM3dpu, "11" + kDeg + " 0.000'"},
      {10.99999, gfDM3dps, "10" + kDeg + " 59.999'"},
      {5, static_cast<EKvArcAngleFormat>(8), ""},
      {5, static_cast<EKvArcAngleFormat>(-1), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKvArcAngle(c.degrees).ToString(c.fmt), c.text) << c.degrees << " fmt " << c.fmt;
  }
  EXPECT_EQ(TKvArcAngle(-12.345).ToString(2), "-12.35" + kDeg);
  EXPECT_EQ(TKvArcAngle(7).ToString(0), "7" + kDeg);
}

// The eight names follow enumeration order: four signed forms, from degrees only up to
// milliseconds, then the same four unsigned. Any other value is named Unknown.
TEST(KvArcAngleFormat, FormatNames) {
  const char* const names[] = {"Signed Degrees",
                               "Signed Degrees and Minutes",
                               "Signed Degrees, Minutes and Seconds",
                               "Signed Degrees, Minutes, Seconds and Milliseconds",
                               "Unsigned Degrees",
                               "Unsigned Degrees and Minutes",
                               "Unsigned Degrees, Minutes and Seconds",
                               "Unsigned Degrees, Minutes, Seconds and Milliseconds"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(TKvArcAngle::FormatName(static_cast<EKvArcAngleFormat>(i)), names[i]);
  }
  EXPECT_EQ(TKvArcAngle::FormatName(static_cast<EKvArcAngleFormat>(8)), "Unknown");
}

// Plain arc angles do no wrapping, so 350 + 20 stays 370 and 20 - 350 is -330. ClipTo360 and
// ClipTo180 only return a wrapped value (370 to 10, 190 to -170) and leave the stored degrees as
// they were.
TEST(KvArcAngleOps, UnwrappedArithmeticAndClip) {
  const TKvArcAngle a = 350.0, b = 20.0;
  EXPECT_EQ((a + b).Degrees(), 370);
  EXPECT_EQ((b - a).Degrees(), -330);
  EXPECT_EQ((a * b).Degrees(), 7000);
  EXPECT_EQ((b / TKvArcAngle(4)).Degrees(), 5);
  EXPECT_EQ(static_cast<double>(a), 350);
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a >= a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == TKvArcAngle(350));
  EXPECT_DOUBLE_EQ((a + b).ClipTo360(), 10);
  EXPECT_DOUBLE_EQ(TKvArcAngle(190).ClipTo180(), -170);
  EXPECT_EQ((a + b).Degrees(), 370);  // the record itself is not changed
}

// Latitude clamps into [-90, 90], and NaN becomes 0. Longitude wraps into (-180, 180], so -180,
// 540 and -540 all become 180, and 725 becomes 5.
TEST(KvLatLong, RangeRules) {
  struct {
    double in, out;
  } const latCases[] = {{95, 90},   {-95, -90},   {90, 90},  {-90, -90}, {45.5, 45.5},
                        {kInf, 90}, {-kInf, -90}, {kNaN, 0}, {1e300, 90}};
  for (const auto& c : latCases) EXPECT_EQ(TKvLatitude(c.in).Degrees(), c.out) << c.in;
  struct {
    double in, out;
  } const lonCases[] = {{190, -170}, {-180, 180}, {180, 180}, {-179.5, -179.5}, {540, 180},
                        {-540, 180}, {360, 0},    {725, 5},   {-190, 170},      {kInf, 0},
                        {-kInf, 0},  {kNaN, 0},   {1e300, 0}};
  for (const auto& c : lonCases) {
    const double got = TKvLongitude(c.in).Degrees();
    EXPECT_GT(got, -180) << c.in;
    EXPECT_LE(got, 180) << c.in;
    // Infinite and huge inputs are checked only against the range. NaN also fails this size test,
    // so exact values are checked only for finite inputs below 1e10.
    if (std::fabs(c.in) < 1e10) {
      EXPECT_EQ(got, c.out) << c.in;
    }
  }
}

// Each operator result passes through the range rule again. For example, 60 + 60 clamps to 90,
// -170 - 20 = -190 wraps to 170, and 100 × 2 = 200 wraps to -160.
TEST(KvLatLong, ArithmeticAppliesRange) {
  EXPECT_EQ((TKvLatitude(60) + TKvLatitude(60)).Degrees(), 90);
  EXPECT_EQ((TKvLongitude(170) + TKvLongitude(20)).Degrees(), -170);
  EXPECT_EQ((TKvLongitude(-170) - TKvLongitude(20)).Degrees(), 170);
  EXPECT_EQ((TKvLongitude(100) * TKvLongitude(2)).Degrees(), -160);
  EXPECT_EQ((TKvLatitude(60) / TKvLatitude(2)).Degrees(), 30);
  EXPECT_TRUE(TKvLatitude(10) < TKvLatitude(20));
  EXPECT_TRUE(TKvLongitude(-180) == TKvLongitude(180));
  EXPECT_EQ(static_cast<double>(TKvLongitude(10)), 10);
  TKvLatitude l;
  l.SetDegrees(-100);
  EXPECT_EQ(l.Degrees(), -90);
}

// A hemisphere letter S or W, in either case and before or after the numbers, negates the value
// before the range rule applies. Thus "-100" clamps to -90 and "-180" wraps to 180.
TEST(KvLatLong, Parsing) {
  const TTextCase latCases[] = {
      {"12 30 S", -12.5}, {"95", 90}, {"12 30 s", -12.5}, {"45 N", 45}, {"-100", -90}};
  for (const auto& c : latCases) {
    TKvLatitude l(1);
    l.FromString(c.text);
    EXPECT_DOUBLE_EQ(l.Degrees(), c.degrees) << c.text;
  }
  const TTextCase lonCases[] = {
      {"10 W", -10}, {"190", -170}, {"-180", 180}, {"3 30 E", 3.5}, {"w 1 30", -1.5}};
  for (const auto& c : lonCases) {
    TKvLongitude l(1);
    l.FromString(c.text);
    EXPECT_DOUBLE_EQ(l.Degrees(), c.degrees) << c.text;
  }
}

// Unsigned forms drop the minus and append S or W for negative values, otherwise N or E. The
// signed forms in these cases keep the minus and append N or E.
TEST(KvLatLong, TextWithHemisphere) {
  EXPECT_EQ(TKvLatitude(-0.5).ToString(gfDMS0dpu), "0" + kDeg + " 30' 0\" S");
  EXPECT_EQ(TKvLatitude(-0.5).ToString(gfDMS0dps), "-0" + kDeg + " 30' 0\" N");
  EXPECT_EQ(TKvLatitude(12.5).ToString(gfDM3dpu), "12" + kDeg + " 30.000' N");
  EXPECT_EQ(TKvLongitude(-10).ToString(gfD12dpu), "10.000000000000" + kDeg + " W");
  EXPECT_EQ(TKvLongitude(-10).ToString(gfD12dps), "-10.000000000000" + kDeg + " E");
  EXPECT_EQ(TKvLongitude(0).ToString(gfDMS3dpu), "0" + kDeg + " 0' 0.000\" E");
  EXPECT_EQ(TKvLongitude(5).ToString(static_cast<EKvArcAngleFormat>(9)), "");
  // This ToFields does no millisecond rounding, so -10.9999999 keeps 10 whole degrees instead of
  // carrying to 11.
  const TKvArcAngleFields f = TKvLatitude(-10.9999999).ToFields();
  EXPECT_TRUE(f.Negative);
  EXPECT_EQ(f.DegreesInt, 10);  // no millisecond rounding
}

TEST(KvPositionLL, ConstructionAndArithmetic) {
  const TKvPositionLL p(95.0, 190.0);  // latitude first
  EXPECT_EQ(p.Latitude.Degrees(), 90);
  EXPECT_EQ(p.Longitude.Degrees(), -170);
  const TKvPositionLL q(TKvArcAngle(10), TKvArcAngle(-180));
  EXPECT_EQ(q.Latitude.Degrees(), 10);
  EXPECT_EQ(q.Longitude.Degrees(), 180);
  // Operators work part by part and reapply the range rules. Latitudes 50 + 50 clamp to 90 and
  // longitudes 170 + 20 wrap to -170. For the difference, -100 clamps to -90 and -190 wraps to
  // 170.
  const TKvPositionLL sum = TKvPositionLL(50, 170) + TKvPositionLL(50, 20);
  EXPECT_EQ(sum.Latitude.Degrees(), 90);
  EXPECT_EQ(sum.Longitude.Degrees(), -170);
  const TKvPositionLL diff = TKvPositionLL(-50, -170) - TKvPositionLL(50, 20);
  EXPECT_EQ(diff.Latitude.Degrees(), -90);
  EXPECT_EQ(diff.Longitude.Degrees(), 170);
  EXPECT_TRUE(TKvPositionLL(1, 2) == TKvPositionLL(1, 2));
  EXPECT_TRUE(TKvPositionLL(1, 2) != TKvPositionLL(2, 1));
}

// Azimuth is measured clockwise from north in [0, 360), so due east is 90 and due west is 270. The
// point (3, 4) gives the angle whose tangent is 3/4, about 36.87, at distance 5. Coincident points
// give azimuth 0 and distance 0.
TEST(KvPositionNE, AzimuthDistanceMove) {
  const TKvPositionNE o(0, 0);
  struct {
    double e, n, azimuth, distance;
  } const cases[] = {
      {1, 1, 45, std::sqrt(2.0)},   {-1, 0, 270, 1}, {0, 1, 0, 1}, {1, 0, 90, 1}, {0, -2, 180, 2},
      {3, 4, 36.86989764584402, 5}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    const TKvPositionNE p(c.e, c.n);
    EXPECT_NEAR(o.GetAzimuth(p).Degrees(), c.azimuth, 1e-9) << c.e << "," << c.n;
    EXPECT_DOUBLE_EQ(o.GetDistance(p).Metres(), c.distance);
    // Moving from the origin along the azimuth by the distance arrives at the point.
    const TKvPositionNE m = o.MoveHoriz(o.GetAzimuth(p), o.GetDistance(p));
    EXPECT_NEAR(m.Easting.Metres(), c.e, 1e-9);
    EXPECT_NEAR(m.Northing.Metres(), c.n, 1e-9);
  }
  const TKvPositionNE m = o.MoveHoriz(90, 10);
  EXPECT_NEAR(m.Easting.Metres(), 10, 1e-12);
  EXPECT_NEAR(m.Northing.Metres(), 0, 1e-12);
  // 450 acts as 90 here, so the move goes 1 metre east.
  const TKvPositionNE w = TKvPositionNE(5, 5).MoveHoriz(450, 1);  // not wrapped first
  EXPECT_NEAR(w.Easting.Metres(), 6, 1e-12);
  EXPECT_TRUE(TKvPositionNE(1, 2) + TKvPositionNE(3, 4) == TKvPositionNE(4, 6));
  EXPECT_TRUE(TKvPositionNE(1, 2) - TKvPositionNE(3, 4) == TKvPositionNE(-2, -2));
  EXPECT_TRUE(TKvPositionNE(1, 2) != TKvPositionNE(1, 3));
}

// From a = (0, 0, 5) to b = (3, 4, 2), the vertical distance is b's height minus a's, 2 - 5 = -3.
// The horizontal distance is 5 and the full distance is sqrt(25 + 9) = sqrt(34). The elevation is
// the angle whose tangent is -3/5, negative because b is lower.
TEST(KvPositionNEH, ThreeDimensions) {
  const TKvPositionNEH a(0, 0, 5);
  const TKvPositionNEH b(3, 4, 2);
  EXPECT_EQ(a.GetDistanceVert(b).Metres(), -3);
  EXPECT_DOUBLE_EQ(a.GetDistanceHoriz(b).Metres(), 5);
  EXPECT_DOUBLE_EQ(a.GetDistance(b).Metres(), std::sqrt(34.0));
  EXPECT_NEAR(a.GetAzimuth(b).Degrees(), 36.86989764584402, 1e-9);
  EXPECT_NEAR(a.GetElevation(b).Degrees(), -std::atan(3.0 / 5.0) * 57.29577951308232, 1e-12);
  EXPECT_NEAR(b.GetElevation(a).Degrees(), std::atan(3.0 / 5.0) * 57.29577951308232, 1e-12);
  // Straight above or below, and coincident positions.
  EXPECT_DOUBLE_EQ(TKvPositionNEH(1, 1, 0).GetElevation(TKvPositionNEH(1, 1, 7)).Degrees(), 90);
  EXPECT_DOUBLE_EQ(TKvPositionNEH(1, 1, 0).GetElevation(TKvPositionNEH(1, 1, -7)).Degrees(), -90);
  // Coincident positions give 0 rather than an undefined angle.
  EXPECT_EQ(a.GetElevation(a).Degrees(), 0);

  // A horizontal move changes only easting and northing, so the height stays 5.
  const TKvPositionNEH m = a.MoveHoriz(0, 10);
  EXPECT_NEAR(m.Northing().Metres(), 10, 1e-12);
  EXPECT_EQ(m.Height().Metres(), 5);
  const TKvPositionNEH fromNE = TKvPositionNE(7, 8);
  EXPECT_EQ(fromNE.Easting().Metres(), 7);
  EXPECT_EQ(fromNE.Northing().Metres(), 8);
  EXPECT_EQ(fromNE.Height().Metres(), 0);
  // Arithmetic acts on all three parts, so the heights give 5 + 2 = 7 and 5 - 2 = 3.
  EXPECT_TRUE(a + b == TKvPositionNEH(3, 4, 7));
  EXPECT_TRUE(a - b == TKvPositionNEH(-3, -4, 3));
  TKvPositionNEH c;
  c.SetEasting(1);
  c.SetNorthing(2);
  c.SetHeight(-3);
  EXPECT_TRUE(c == TKvPositionNEH(1, 2, -3));
  EXPECT_TRUE(c.Position() == TKvPositionNE(1, 2));
}

}  // namespace

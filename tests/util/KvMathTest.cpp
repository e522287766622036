/*
 * Tests TKvMath, a set of static geometry helpers over point, rectangle, polar and complex
 * records, plus generic coordinate records. Angles are in degrees. The clip functions wrap into
 * [-180, 180) and [0, 360), Modulo and PolarRotate keep the sign of the dividend, and non-finite
 * angles come out as NaN. Conversions from real to integer values round halves to even and
 * saturate at the int32 limits. Rectangle containment differs by overload in whether the right and
 * bottom edges count.
 */
#include "util/KvMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Tolerance for trigonometric results, where exact equality would fail on rounding.
constexpr double kTol = 1e-9;

struct TAngleCase {
  double in;
  double out;
};

TEST(KvMathClip, ClipTo180) {
  // 180 maps to -180, so the range is [-180, 180). For 1e6+10, removing 2777 turns (999720) leaves
  // 290, which becomes -70.
  const TAngleCase cases[] = {{180, -180},    {-180, -180},   {540, -180},      {190, -170},
                              {0, 0},         {179.5, 179.5}, {-179.5, -179.5}, {-190, 170},
                              {360, 0},       {-360, 0},      {725, 5},         {-540, -180},
                              {1e6 + 10, -70}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TKvMath::DegreesClipTo180(c.in), c.out) << c.in;
  }
}

TEST(KvMathClip, ClipTo360) {
  // -1e6 plus 2778 turns (1000080) leaves 80.
  const TAngleCase cases[] = {{360, 0},       {-90, 270}, {725, 5},  {-0.5, 359.5},   {0, 0},
                              {359.5, 359.5}, {-360, 0},  {-720, 0}, {1080.25, 0.25}, {-1e6, 80}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TKvMath::DegreesClipTo360(c.in), c.out) << c.in;
  }
}

TEST(KvMathClip, TinyNegativeStaysInRange) {
  // -1e-20 plus a full turn rounds to exactly 360 in doubles, yet the result must stay below 360.
  const double r = TKvMath::DegreesClipTo360(-1e-20);
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 360.0);
  const double s = TKvMath::DegreesClipTo180(-180 - 1e-13);
  EXPECT_GE(s, -180.0);
  EXPECT_LT(s, 180.0);
}

// Wrapping must end promptly for any input and keep finite values in range.
TEST(KvMathClip, ExtremeInputsEnd) {
  // 1e17 + 3 lies beyond where doubles hold every integer, and 4.9e-324 is the smallest positive
  // subnormal.
  for (double v : {1e300, -1e300, std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::max(), 1e17 + 3, 4.9e-324}) {
    const double a = TKvMath::DegreesClipTo180(v);
    EXPECT_GE(a, -180.0) << v;
    EXPECT_LT(a, 180.0) << v;
    const double b = TKvMath::DegreesClipTo360(v);
    EXPECT_GE(b, 0.0) << v;
    EXPECT_LT(b, 360.0) << v;
  }
  for (double v : {kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(TKvMath::DegreesClipTo180(v)));
    EXPECT_TRUE(std::isnan(TKvMath::DegreesClipTo360(v)));
    // PolarRotate also passes a non-finite angle through as NaN.
    EXPECT_TRUE(std::isnan(TKvMath::PolarRotate(TKvMath::Polar(v, 1), 10).Angle));
  }
}

// As with fmod, the result takes the sign of the dividend: -400 gives -40, not 320.
TEST(KvMathModulo, SignFollowsDividend) {
  EXPECT_DOUBLE_EQ(TKvMath::Modulo(370, 360), 10);
  EXPECT_DOUBLE_EQ(TKvMath::Modulo(-30, 360), -30);
  EXPECT_DOUBLE_EQ(TKvMath::Modulo(-400, 360), -40);
  EXPECT_DOUBLE_EQ(TKvMath::Modulo(7.5, 2), 1.5);
}

TEST(KvMathPolar, RotateKeepsSignOfSum) {
  const TAngleCase sums[] = {{370, 10},      {-30, -30},     {-400, -40}, {360, 0},
                             {350 + 20, 10}, {10 - 40, -30}, {-720, 0},   {719, 359}};
  for (const auto& c : sums) {
    // Rotating by 0 still applies Modulo 360 to the angle, so 719 becomes 359 and -400 becomes
    // -40, while the magnitude is kept.
    const TPolar p = TKvMath::PolarRotate(TKvMath::Polar(c.in, 2.5), 0);
    EXPECT_DOUBLE_EQ(p.Angle, c.out) << c.in;
    EXPECT_DOUBLE_EQ(p.Magnitude, 2.5);
  }
  EXPECT_DOUBLE_EQ(TKvMath::PolarRotate(TKvMath::Polar(350, 1), 20).Angle, 10);
  EXPECT_DOUBLE_EQ(TKvMath::PolarRotate(TKvMath::Polar(10, 1), -40).Angle, -30);
  // The vector overload rotates each element: 10+20 is 30, and 350+20 is 370, which wraps to 10.
  const auto many = TKvMath::PolarRotate(std::vector<TPolar>{{10, 1}, {350, 2}}, 20);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_DOUBLE_EQ(many[0].Angle, 30);
  EXPECT_DOUBLE_EQ(many[1].Angle, 10);
  EXPECT_DOUBLE_EQ(many[1].Magnitude, 2);
}

// Angles follow atan2 in (-180, 180], so (0, -1) gives -90. Both zeros give angle 0, even negative
// ones, for which atan2 would give -180.
TEST(KvMathPolar, PointToPolar) {
  struct {
    double x, y, angle, mag;
  } const cases[] = {{0, -1, -90, 1},
                     {-1, 0, 180, 1},
                     {1, 0, 0, 1},
                     {0, 0, 0, 0},
                     {3, 4, 53.13010235415598, 5},
                     {-0.0, -0.0, 0, 0},
                     {1, 1, 45, std::sqrt(2.0)}};
  for (const auto& c : cases) {
    const TPolar p = TKvMath::PointToPolar(c.x, c.y);
    EXPECT_NEAR(p.Angle, c.angle, kTol) << c.x << "," << c.y;
    EXPECT_NEAR(p.Magnitude, c.mag, kTol) << c.x << "," << c.y;
  }
  // Magnitudes whose squares overflow are still finite.
  EXPECT_DOUBLE_EQ(TKvMath::PointToPolar(3e200, 4e200).Magnitude, 5e200);
  // The two-point form measures from the first point to the second and reports in [0, 360), so
  // going from (1,1) to (1,0) gives 270 rather than -90.
  const TPolar fromTo = TKvMath::PointToPolar(TPointF{1, 1}, TPointF{1, 0});
  EXPECT_NEAR(fromTo.Angle, 270, kTol);
  EXPECT_DOUBLE_EQ(fromTo.Magnitude, 1);
  const TPolar ints = TKvMath::PointToPolar(TPoint{0, 0}, TPoint{-3, 0});
  EXPECT_NEAR(ints.Angle, 180, kTol);
  EXPECT_DOUBLE_EQ(ints.Magnitude, 3);
}

TEST(KvMathPolar, PolarToPoint) {
  const TPointF f = TKvMath::PolarToPointF(90, 2);
  EXPECT_NEAR(f.X, 0, kTol);
  EXPECT_NEAR(f.Y, 2, kTol);
  const TPointF g = TKvMath::PolarToPointF(TPointF{10, 20}, TKvMath::Polar(180, 1));
  EXPECT_NEAR(g.X, 9, kTol);
  EXPECT_NEAR(g.Y, 20, kTol);
  // Integer results round: 45 degrees at 10 is about (7.07, 7.07), giving (7, 7); the overloads
  // taking an origin add it to the result.
  EXPECT_EQ(TKvMath::PolarToPoint(45, 10), (TPoint{7, 7}));
  EXPECT_EQ(TKvMath::PolarToPoint(TKvMath::Polar(-90, 3)), (TPoint{0, -3}));
  EXPECT_EQ(TKvMath::PolarToPoint(TPoint{100, 100}, TKvMath::Polar(0, 2.5)), (TPoint{102, 100}));
}

TEST(KvMathAngles, DegreesBetween) {
  struct {
    TPointF from, to;
    double deg;
  } const cases[] = {{{0, 0}, {0, -1}, 270},   {{0, 0}, {1, 0}, 0}, {{0, 0}, {0, 1}, 90},
                     {{0, 0}, {-1, 0}, 180},   {{2, 2}, {2, 2}, 0}, {{1, 1}, {0, 0}, 225},
                     {{0, 0}, {1, -1e-300}, 0}};
  // Each result must lie in [0, 360); equal points give 0, and a y of -1e-300 must not produce
  // 360.
  for (const auto& c : cases) {
    const double d = TKvMath::DegreesBetween(c.from, c.to);
    EXPECT_NEAR(d, c.deg, kTol);
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 360);
  }
  EXPECT_NEAR(TKvMath::DegreesBetween(TPoint{0, 0}, TPoint{0, -5}), 270, kTol);
}

TEST(KvMathAngles, Distances) {
  EXPECT_DOUBLE_EQ(TKvMath::DistanceBetween(TPointF{1, 1}, TPointF{4, 5}), 5);
  EXPECT_DOUBLE_EQ(TKvMath::DistanceBetween(TPoint{1, 1}, TPoint{1, 1}), 0);
  EXPECT_DOUBLE_EQ(TKvMath::DistanceBetween(TPoint{0, 0}, TPoint{-6, 8}), 10);
  // Polar distances are between the points the polars stand for: 3 and 4 at right angles give 5,
  // and opposite directions add up to 4.
  EXPECT_NEAR(TKvMath::DistanceBetween(TPolar{0, 3}, TPolar{90, 4}), 5, kTol);
  EXPECT_NEAR(TKvMath::DistanceBetween(TPolar{10, 2}, TPolar{190, 2}), 4, kTol);
  // The same polar twice must give a number near 0, never NaN.
  const double same = TKvMath::DistanceBetween(TPolar{33.3, 7.1}, TPolar{33.3, 7.1});
  EXPECT_FALSE(std::isnan(same));
  EXPECT_NEAR(same, 0, 1e-6);
}

TEST(KvMathConvert, RoundingHalvesToEven) {
  // Halves go to the even integer: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4.
  EXPECT_EQ(TKvMath::Point(2.5, -2.5), (TPoint{2, -2}));
  EXPECT_EQ(TKvMath::Point(3.5, 0.5), (TPoint{4, 0}));
  EXPECT_EQ(TKvMath::Point(TPointF{-3.5, 1.49}), (TPoint{-4, 1}));
  EXPECT_EQ(TKvMath::Point(std::vector<TPointF>{{0.5, 1.5}, {2.6, -0.6}}),
            (std::vector<TPoint>{{0, 2}, {3, -1}}));
  // Values outside the integer range saturate and NaN gives 0.
  EXPECT_EQ(TKvMath::Point(1e300, -1e300), (TPoint{2147483647, -2147483647 - 1}));
  // NaN becomes 0, and +infinity saturates to 2147483647.
  EXPECT_EQ(TKvMath::Point(kNaN, kInf), (TPoint{0, 2147483647}));
  // Each edge rounds on its own: 0.5, 1.5, 2.5 and 3.5 become 0, 2, 2 and 4.
  EXPECT_EQ(TKvMath::Rect(TRectF{0.5, 1.5, 2.5, 3.5}), (TRect{0, 2, 2, 4}));
}

TEST(KvMathConvert, RecordsAndRects) {
  EXPECT_EQ(TKvMath::PointF(TPoint{3, -4}), (TPointF{3, -4}));
  EXPECT_EQ(TKvMath::PointF(std::vector<TPoint>{{1, 2}}), (std::vector<TPointF>{{1, 2}}));
  EXPECT_EQ(TKvMath::RectF(TRect{1, 2, 3, 4}), (TRectF{1, 2, 3, 4}));
  // Bounds takes left, top, width and height, so right is 1+10 = 11 and bottom is 2+20 = 22.
  EXPECT_EQ(TKvMath::Bounds(1, 2, 10, 20), (TRectF{1, 2, 11, 22}));
  const TRect r{0, 1, 10, 11};
  EXPECT_EQ(r.TopLeft(), (TPoint{0, 1}));
  EXPECT_EQ(r.BottomRight(), (TPoint{10, 11}));
  // Corners come in the order top-left, top-right, bottom-right, bottom-left.
  EXPECT_EQ(TKvMath::RectToPoints(r), (std::vector<TPoint>{{0, 1}, {10, 1}, {10, 11}, {0, 11}}));
  EXPECT_EQ(TKvMath::RectToPoints(TRectF{0.5, 1, 2, 3}),
            (std::vector<TPointF>{{0.5, 1}, {2, 1}, {2, 3}, {0.5, 3}}));
  EXPECT_EQ(TKvMath::PointBounds(std::vector<TPoint>{{3, 1}, {-2, 4}}), (TRect{-2, 1, 3, 4}));
  EXPECT_EQ(TKvMath::PointBounds(std::vector<TPointF>{{3, 1}, {-2.5, 4}, {0, -1}}),
            (TRectF{-2.5, -1, 3, 4}));
  // An empty list gives a default-constructed rectangle.
  EXPECT_EQ(TKvMath::PointBounds(std::vector<TPoint>{}), TRect{});
  const TComplex c = TKvMath::Complex(1, 2);
  EXPECT_EQ(c.Re, 1);
  EXPECT_EQ(c.Im, 2);
}

TEST(KvMathTransform, OffsetScaleRotate) {
  EXPECT_EQ(TKvMath::PointOffset(TPoint{1, 2}, TPoint{10, -20}), (TPoint{11, -18}));
  // Integer offsets saturate: 2147483647 plus 1 stays 2147483647.
  EXPECT_EQ(TKvMath::PointOffset(TPoint{2147483647, 0}, TPoint{1, 0}), (TPoint{2147483647, 0}));
  EXPECT_EQ(TKvMath::PointOffset(TPointF{0.5, 1}, TPointF{1, 1}), (TPointF{1.5, 2}));
  const std::vector<TPoint> ip{{1, 1}, {2, 2}};
  EXPECT_EQ(TKvMath::PointOffset(ip, TPoint{1, -1}), (std::vector<TPoint>{{2, 0}, {3, 1}}));
  EXPECT_EQ(ip, (std::vector<TPoint>{{1, 1}, {2, 2}}));  // the argument is untouched
  const std::vector<TPointF> fp{{0.5, 0.5}};
  EXPECT_EQ(TKvMath::PointOffset(fp, TPoint{1, 2}), (std::vector<TPointF>{{1.5, 2.5}}));
  EXPECT_EQ(TKvMath::PointOffset(fp, TPointF{0.25, 0}), (std::vector<TPointF>{{0.75, 0.5}}));
  // Integer scaling rounds halves to even: 2.5 becomes 2 and 1.5 becomes 2.
  EXPECT_EQ(TKvMath::PointScale(TPoint{5, 3}, 0.5), (TPoint{2, 2}));
  EXPECT_EQ(TKvMath::PointScale(TPointF{5, 3}, 0.5), (TPointF{2.5, 1.5}));

  // Positive angles turn from +X toward +Y: (1,0) rotated by 90 gives (0,1).
  const TPointF r = TKvMath::PointRotate(TPointF{1, 0}, 90);
  EXPECT_NEAR(r.X, 0, kTol);
  EXPECT_NEAR(r.Y, 1, kTol);
  EXPECT_EQ(TKvMath::PointRotate(TPoint{10, 0}, -90), (TPoint{0, -10}));
  EXPECT_EQ(TKvMath::PointRotate(std::vector<TPoint>{{0, 5}, {3, 4}}, 180),
            (std::vector<TPoint>{{0, -5}, {-3, -4}}));
  const auto rf = TKvMath::PointRotate(std::vector<TPointF>{{0, 2}}, 90);
  ASSERT_EQ(rf.size(), 1u);
  EXPECT_NEAR(rf[0].X, -2, kTol);
  EXPECT_NEAR(rf[0].Y, 0, kTol);
}

TEST(KvMathTransform, RotateThenScaleThenOffset) {
  // The order is rotate, then scale, then offset: (1,0) becomes (0,1), then (0,2), then (100,202);
  // (0,3) becomes (-3,0), then (-6,0), then (94,200).
  TPointTransform t;
  t.Offset = {100, 200};
  t.Rotation = 90;
  t.Scale = 2;
  const TPointF a = TKvMath::PointTransform(TPointF{1, 0}, t);
  EXPECT_NEAR(a.X, 100, kTol);
  EXPECT_NEAR(a.Y, 202, kTol);
  const TPointF b = TKvMath::PointTransform(TPoint{0, 3}, t);
  EXPECT_NEAR(b.X, 94, kTol);
  EXPECT_NEAR(b.Y, 200, kTol);
  const auto v = TKvMath::PointTransform(std::vector<TPointF>{{1, 0}, {0, 3}}, t);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[1].X, 94, kTol);
}

// The int rectangle with separate int coordinates, and the real rectangle with a real point, count
// all four edges; every other overload excludes the right and bottom edges, so (10, 5) lies
// outside for those.
TEST(KvMathRect, ContainmentEdgesDifferByOverload) {
  const TRect r{0, 0, 10, 10};
  const TRectF rf{0, 0, 10, 10};
  struct {
    int x, y;
    bool allEdges, halfOpen;
  } const cases[] = {{10, 5, true, false}, {5, 10, true, false},  {0, 0, true, true},
                     {5, 5, true, true},   {-1, 5, false, false}, {11, 5, false, false}};
  for (const auto& c : cases) {
    const TPoint p{c.x, c.y};
    const TPointF pf{static_cast<double>(c.x), static_cast<double>(c.y)};
    EXPECT_EQ(TKvMath::RectContains(r, c.x, c.y), c.allEdges);
    EXPECT_EQ(TKvMath::RectContains(r, p), c.halfOpen);
    EXPECT_EQ(TKvMath::RectContains(r, pf), c.halfOpen);
    EXPECT_EQ(TKvMath::RectContains(rf, pf.X, pf.Y), c.halfOpen);
    EXPECT_EQ(TKvMath::RectContains(rf, p), c.halfOpen);
    EXPECT_EQ(TKvMath::RectContains(rf, pf), c.allEdges);
  }
}

TEST(KvMathComplex, Arithmetic) {
  const TComplex a{1, 2}, b{3, -4};
  const TComplex s = TKvMath::ComplexAdd(a, b);
  EXPECT_EQ(s.Re, 4);
  EXPECT_EQ(s.Im, -2);
  const TComplex d = TKvMath::ComplexSub(a, b);
  EXPECT_EQ(d.Re, -2);
  EXPECT_EQ(d.Im, 6);
  const TComplex m = TKvMath::ComplexMul(a, b);  // (1+2i)(3-4i) = 11 + 2i
  EXPECT_EQ(m.Re, 11);
  EXPECT_EQ(m.Im, 2);
  const TComplex k = TKvMath::ComplexScl(-2, a);
  EXPECT_EQ(k.Re, -2);
  EXPECT_EQ(k.Im, -4);
  // |3-4i| is 5.
  EXPECT_DOUBLE_EQ(TKvMath::ComplexMag(b), 5);
}

TEST(KvMathComplex, Phase) {
  // Phases are in radians. A zero of either sign gives 0, and -1 with -0.0 gives pi where atan2
  // would give -pi.
  constexpr double pi = TKvMath::kPi;
  struct {
    double re, im, phase;
  } const cases[] = {{0, 0, 0},
                     {-1, 0, pi},
                     {-1, -0.0, pi},
                     {1, 0, 0},
                     {0, 1, pi / 2},
                     {0, -1, -pi / 2},
                     {-1, -1, -3 * pi / 4},
                     {-1, 1, 3 * pi / 4},
                     {2, 1, std::atan(0.5)},
                     {-0.0, -0.0, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(TKvMath::ComplexPhase({c.re, c.im}), c.phase, kTol) << c.re << "," << c.im;
  }
}

// The result is the first step, in array order, that times the decade of x exceeds x; if none
// does, the first step times the next decade. So 5 gives 10, and 6 with {5, 2} gives 50. With no
// steps, x is truncated to one significant digit, so 37 gives 30.
TEST(KvMathLogRoundUp, StepsAndSingleDigit) {
  const std::vector<double> s125{1, 2, 5};
  struct {
    double x;
    bool withSteps;
    double out;
  } const cases[] = {{37, false, 30},       {0.37, true, 0.5}, {3, true, 5},      {5, true, 10},
                     {7, true, 10},         {10, true, 20},    {2, true, 5},      {1, true, 2},
                     {0.3, false, 0.3},     {999, true, 1000}, {1e5, false, 1e5}, {0.07, true, 0.1},
                     {123456, true, 200000}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TKvMath::LogRoundUp(c.x, c.withSteps ? s125 : std::vector<double>{}), c.out)
        << c.x;
  }
  // Steps are taken in array order.
  EXPECT_DOUBLE_EQ(TKvMath::LogRoundUp(3, {5, 2}), 5);
  EXPECT_DOUBLE_EQ(TKvMath::LogRoundUp(6, {5, 2}), 50);
  // Inputs outside the domain come back unchanged instead of producing garbage.
  EXPECT_EQ(TKvMath::LogRoundUp(0, s125), 0);
  EXPECT_EQ(TKvMath::LogRoundUp(-4, s125), -4);
  EXPECT_EQ(TKvMath::LogRoundUp(kInf, s125), kInf);
}

TEST(KvGeometryRecords, GenericRecords) {
  // Create fills X, Y and Z in argument order.
  const auto c = TCartesianI16::Create(1, -2, 3);
  EXPECT_EQ(c.X, 1);
  EXPECT_EQ(c.Y, -2);
  EXPECT_EQ(c.Z, 3);
  EXPECT_EQ(c, (TCartesian<std::int16_t>{1, -2, 3}));
  EXPECT_NE(TCartesianF64::Create(1, 2, 3), TCartesianF64::Create(1, 2, 4));
  // A value-initialized attitude compares equal to all zeros, and changing Pitch alone breaks the
  // equality.
  TAttitudeF32 a{};
  EXPECT_EQ(a, (TAttitudeF32{0, 0, 0}));
  a.Pitch = 2.5f;
  EXPECT_NE(a, (TAttitudeF32{0, 0, 0}));
  const TSphericalAngleF64 s{10, -5};
  EXPECT_EQ(s.Azimuth, 10);
  EXPECT_EQ(s.Elevation, -5);
}

}  // namespace

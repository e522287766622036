/*
 * Implements static plane geometry: points, rectangles, polar form, angle wrapping, containment,
 * complex arithmetic and mantissa rounding. Array overloads run the single-item version over each
 * element through one mapping helper. Integer overloads mostly widen to reals, compute there and
 * round once at the end. Rotation goes through polar form: a point becomes angle and magnitude,
 * the angle turns, and cosine and sine bring it back. Integer point offsets saturate instead of
 * wrapping.
 */
#include "util/KvMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/KvRound.h"

namespace {

// Used by every array overload: reserves the length once and applies fn in order, so the result
// matches the input index for index.
template <typename Out, typename In, typename Fn>
std::vector<Out> Map(const std::vector<In>& items, Fn fn) {
  std::vector<Out> result;
  result.reserve(items.size());
  for (const In& item : items) result.push_back(fn(item));
  return result;
}

// Integer coordinates add without overflow: the sum saturates at the ends of the range.
std::int32_t AddCoord(std::int32_t a, std::int32_t b) {
  // Any two int32 values sum exactly in a double, so the clamp sees the true sum: 2147483647 + 1
  // gives 2147483647 instead of wrapping negative.
  return KvSaturate<std::int32_t>(static_cast<double>(a) + static_cast<double>(b));
}

// Angle of (x, y) in degrees, 0 for the origin whatever the signs of its zeros.
double AngleOf(double x, double y) {
  // On its own, atan2(0, -0) would give 180.
  if (x == 0.0 && y == 0.0) return 0.0;
  return std::atan2(y, x) * TKvMath::kRadToDeg;
}

template <typename R, typename P>
R BoundsOf(const std::vector<P>& points) {
  R r{};
  if (points.empty()) return r;
  // Seeding from the first point rather than from zero keeps the origin out of the bounds: {(5,
  // 5), (7, 9)} gives Left 5, Top 5, Right 7, Bottom 9.
  r.Left = r.Right = points.front().X;
  r.Top = r.Bottom = points.front().Y;
  for (const P& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Right = std::max(r.Right, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

template <typename R, typename P>
bool Inside(const R& rect, P x, P y, bool edgesInside) {
  if (edgesInside) return rect.Left <= x && x <= rect.Right && rect.Top <= y && y <= rect.Bottom;
  // Half-open: a rectangle spanning 0 to 10 contains x = 0 but not x = 10.
  return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

}  // namespace

// Construction and conversion.

TPoint TKvMath::Point(double x, double y) {
  // Example: (2.5, -0.5) rounds to (2, 0), halves going to even.
  return {KvRound<std::int32_t>(x), KvRound<std::int32_t>(y)};
}
TPoint TKvMath::Point(const TPointF& point) {
  return Point(point.X, point.Y);
}
std::vector<TPoint> TKvMath::Point(const std::vector<TPointF>& points) {
  return Map<TPoint>(points, [](const TPointF& p) { return Point(p); });
}
TPointF TKvMath::PointF(const TPoint& point) {
  return {static_cast<double>(point.X), static_cast<double>(point.Y)};
}
TPointF TKvMath::PointF(double x, double y) {
  return {x, y};
}
std::vector<TPointF> TKvMath::PointF(const std::vector<TPoint>& points) {
  return Map<TPointF>(points, [](const TPoint& p) { return PointF(p); });
}
TPolar TKvMath::Polar(double ang, double mag) {
  return {ang, mag};
}
TComplex TKvMath::Complex(double re, double im) {
  return {re, im};
}
TRectF TKvMath::RectF(double left, double top, double right, double bottom) {
  return {left, top, right, bottom};
}
TRectF TKvMath::RectF(const TRect& rect) {
  return RectF(rect.Left, rect.Top, rect.Right, rect.Bottom);
}
TRect TKvMath::Rect(const TRectF& rect) {
  // Each edge rounds on its own, so widths can change: Left 0.5 and Right 1.5 become 0 and 2.
  return {KvRound<std::int32_t>(rect.Left), KvRound<std::int32_t>(rect.Top),
          KvRound<std::int32_t>(rect.Right), KvRound<std::int32_t>(rect.Bottom)};
}
TRectF TKvMath::Bounds(double left, double top, double width, double height) {
  // Width and height are added, so Bounds(10, 20, 5, 5) gives right 15 and bottom 25.
  return {left, top, left + width, top + height};
}
std::vector<TPoint> TKvMath::RectToPoints(const TRect& rect) {
  return {{rect.Left, rect.Top},
          {rect.Right, rect.Top},
          {rect.Right, rect.Bottom},
          {rect.Left, rect.Bottom}};
}
std::vector<TPointF> TKvMath::RectToPoints(const TRectF& rect) {
  return {{rect.Left, rect.Top},
          {rect.Right, rect.Top},
          {rect.Right, rect.Bottom},
          {rect.Left, rect.Bottom}};
}
TRect TKvMath::PointBounds(const std::vector<TPoint>& points) {
  return BoundsOf<TRect>(points);
}
TRectF TKvMath::PointBounds(const std::vector<TPointF>& points) {
  return BoundsOf<TRectF>(points);
}

// Offset, scale, rotate, transform.

TPoint TKvMath::PointOffset(const TPoint& point, const TPoint& offset) {
  // Each axis saturates on its own: X can stick at the int32 limit while Y still moves.
  return {AddCoord(point.X, offset.X), AddCoord(point.Y, offset.Y)};
}
TPointF TKvMath::PointOffset(const TPointF& point, const TPointF& offset) {
  return {point.X + offset.X, point.Y + offset.Y};
}
std::vector<TPoint> TKvMath::PointOffset(const std::vector<TPoint>& points, const TPoint& offset) {
  return Map<TPoint>(points, [&](const TPoint& p) { return PointOffset(p, offset); });
}
std::vector<TPointF> TKvMath::PointOffset(const std::vector<TPointF>& points,
                                          const TPoint& offset) {
  // The integer offset is widened to reals first and then added without rounding.
  return PointOffset(points, PointF(offset));
}
std::vector<TPointF> TKvMath::PointOffset(const std::vector<TPointF>& points,
                                          const TPointF& offset) {
  return Map<TPointF>(points, [&](const TPointF& p) { return PointOffset(p, offset); });
}
TPoint TKvMath::PointScale(const TPoint& point, double scalar) {
  // Scaled in reals and rounded once: (3, 1) × 0.5 is (1.5, 0.5), which gives (2, 0).
  return Point(point.X * scalar, point.Y * scalar);
}
TPointF TKvMath::PointScale(const TPointF& point, double scalar) {
  return {point.X * scalar, point.Y * scalar};
}
TPointF TKvMath::PointRotate(const TPointF& point, double ang) {
  // Magnitude is kept and only the angle turns: (1, 0) by 90 becomes polar (90, 1), then about
  // (6e-17, 1), since cos 90° is not exactly 0 in doubles.
  return PolarToPointF(PolarRotate(PointToPolar(point), ang));
}
TPoint TKvMath::PointRotate(const TPoint& point, double ang) {
  // Rounding back clears such residue: (1, 0) by 90 gives (0, 1).
  return Point(PointRotate(PointF(point), ang));
}
std::vector<TPoint> TKvMath::PointRotate(const std::vector<TPoint>& points, double ang) {
  return Map<TPoint>(points, [&](const TPoint& p) { return PointRotate(p, ang); });
}
std::vector<TPointF> TKvMath::PointRotate(const std::vector<TPointF>& points, double ang) {
  return Map<TPointF>(points, [&](const TPointF& p) { return PointRotate(p, ang); });
}
TPointF TKvMath::PointTransform(const TPointF& point, const TPointTransform& transform) {
  const TPointF r = PointRotate(point, transform.Rotation);
  // Rotation comes first, then scale, then offset: (1, 0) with rotation 90, scale 2 and offset
  // (10, 0) gives about (10, 2).
  return {r.X * transform.Scale + transform.Offset.X, r.Y * transform.Scale + transform.Offset.Y};
}
TPointF TKvMath::PointTransform(const TPoint& point, const TPointTransform& transform) {
  return PointTransform(PointF(point), transform);
}
std::vector<TPointF> TKvMath::PointTransform(const std::vector<TPointF>& points,
                                             const TPointTransform& transform) {
  return Map<TPointF>(points, [&](const TPointF& p) { return PointTransform(p, transform); });
}

// Polar coordinates.

TPolar TKvMath::PointToPolar(double x, double y) {
  return {AngleOf(x, y), std::hypot(x, y)};
}
TPolar TKvMath::PointToPolar(const TPoint& point) {
  return PointToPolar(PointF(point));
}
TPolar TKvMath::PointToPolar(const TPointF& point) {
  return PointToPolar(point.X, point.Y);
}
TPolar TKvMath::PointToPolar(const TPointF& ptFrom, const TPointF& ptTo) {
  // Unlike the one-point form, this direction runs from 0 to below 360: from the origin to (0, -1)
  // it is 270, not -90.
  return {DegreesBetween(ptFrom, ptTo), DistanceBetween(ptFrom, ptTo)};
}
TPolar TKvMath::PointToPolar(const TPoint& ptFrom, const TPoint& ptTo) {
  return PointToPolar(PointF(ptFrom), PointF(ptTo));
}
TPointF TKvMath::PolarToPointF(double ang, double mag) {
  const double a = ang * kDegToRad;
  return {mag * std::cos(a), mag * std::sin(a)};
}
TPointF TKvMath::PolarToPointF(const TPolar& polar) {
  return PolarToPointF(polar.Angle, polar.Magnitude);
}
TPointF TKvMath::PolarToPointF(const TPointF& ref, const TPolar& polar) {
  return PointOffset(ref, PolarToPointF(polar));
}
TPoint TKvMath::PolarToPoint(double ang, double mag) {
  return Point(PolarToPointF(ang, mag));
}
TPoint TKvMath::PolarToPoint(const TPolar& polar) {
  return Point(PolarToPointF(polar));
}
TPoint TKvMath::PolarToPoint(const TPoint& ref, const TPolar& polar) {
  // The polar offset is rounded before the saturating add, so the result is rounded only once.
  return PointOffset(ref, PolarToPoint(polar));
}
TPolar TKvMath::PolarRotate(const TPolar& polar, double ang) {
  // Example: 350 + 20 = 370 gives 10, and -10 - 20 = -30 stays -30.
  return {Modulo(polar.Angle + ang, 360.0), polar.Magnitude};
}
std::vector<TPolar> TKvMath::PolarRotate(const std::vector<TPolar>& polars, double ang) {
  return Map<TPolar>(polars, [&](const TPolar& p) { return PolarRotate(p, ang); });
}

// Angles and distances.

double TKvMath::DegreesBetween(const TPointF& ptFrom, const TPointF& ptTo) {
  const double dx = ptTo.X - ptFrom.X;
  const double dy = ptTo.Y - ptFrom.Y;
  if (dx == 0.0 && dy == 0.0) return 0.0;
  double a = std::atan2(dy, dx);
  // atan2 lies in [-pi, pi] and negatives get a full turn, so (0, -1) gives 3pi/2, which is 270
  // degrees.
  if (a < 0.0) a += 2.0 * kPi;
  const double degrees = a * kRadToDeg;
  // A tiny negative angle lands on 360 after the addition; that is direction 0.
  return degrees >= 360.0 ? 0.0 : degrees;
}
double TKvMath::DegreesBetween(const TPoint& ptFrom, const TPoint& ptTo) {
  return DegreesBetween(PointF(ptFrom), PointF(ptTo));
}
double TKvMath::DistanceBetween(const TPointF& ptFrom, const TPointF& ptTo) {
  // hypot does not overflow for coordinates whose squares would.
  return std::hypot(ptTo.X - ptFrom.X, ptTo.Y - ptFrom.Y);
}
double TKvMath::DistanceBetween(const TPoint& ptFrom, const TPoint& ptTo) {
  return DistanceBetween(PointF(ptFrom), PointF(ptTo));
}
double TKvMath::DistanceBetween(const TPolar& polFrom, const TPolar& polTo) {
  const double m1 = polFrom.Magnitude;
  const double m2 = polTo.Magnitude;
  // Law of cosines on the angle between the two polars, with the magnitudes used as given.
  const double d2 =
      m1 * m1 + m2 * m2 - 2.0 * m1 * m2 * std::cos((polFrom.Angle - polTo.Angle) * kDegToRad);
  // Rounding can leave a hair below zero for (nearly) equal polars.
  return std::sqrt(d2 < 0.0 ? 0.0 : d2);
}

// The remainder by 360 is exact, so wrapping takes the same time for 1e300 as for 190 and an
// infinite or NaN angle yields NaN instead of stepping forever.
double TKvMath::DegreesClipTo180(double degrees) {
  double r = std::fmod(degrees, 360.0);
  // Examples: 190 gives -170, 180 gives -180, 540 gives -180 and -180 stays -180.
  if (r >= 180.0) {
    r -= 360.0;
  } else if (r < -180.0) {
    r += 360.0;
  }
  return r;
}
double TKvMath::DegreesClipTo360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  // fmod keeps the input's sign, so -30 becomes 330.
  if (r < 0.0) {
    r += 360.0;
    // A tiny negative remainder rounds up to 360 when added; that is 0.
    if (r >= 360.0) r = 0.0;
  }
  // Turns a -0 remainder, such as fmod(-720, 360) gives, into +0.
  return r == 0.0 ? 0.0 : r;
}
double TKvMath::Modulo(double x, double y) {
  // std::fmod: a zero y or an infinite x gives NaN.
  return std::fmod(x, y);
}

// Rectangle containment.

bool TKvMath::RectContains(const TRect& rect, int x, int y) {
  return Inside(rect, x, y, true);
}
bool TKvMath::RectContains(const TRect& rect, const TPoint& point) {
  return Inside(rect, point.X, point.Y, false);
}
bool TKvMath::RectContains(const TRect& rect, const TPointF& point) {
  // The integer rectangle is widened so fractional points compare without rounding: (9.5, 0) lies
  // inside a rectangle spanning 0 to 10.
  return Inside(RectF(rect), point.X, point.Y, false);
}
bool TKvMath::RectContains(const TRectF& rect, double x, double y) {
  return Inside(rect, x, y, false);
}
bool TKvMath::RectContains(const TRectF& rect, const TPoint& point) {
  return Inside(rect, static_cast<double>(point.X), static_cast<double>(point.Y), false);
}
bool TKvMath::RectContains(const TRectF& rect, const TPointF& point) {
  return Inside(rect, point.X, point.Y, true);
}

// Complex numbers.

TComplex TKvMath::ComplexAdd(const TComplex& c1, const TComplex& c2) {
  return {c1.Re + c2.Re, c1.Im + c2.Im};
}
TComplex TKvMath::ComplexSub(const TComplex& c1, const TComplex& c2) {
  return {c1.Re - c2.Re, c1.Im - c2.Im};
}
TComplex TKvMath::ComplexMul(const TComplex& c1, const TComplex& c2) {
  // (a + bi)(c + di) = (ac - bd) + (bc + ad)i, so (1 + 2i)(3 + 4i) = -5 + 10i.
  return {c1.Re * c2.Re - c1.Im * c2.Im, c1.Im * c2.Re + c1.Re * c2.Im};
}
TComplex TKvMath::ComplexScl(double scale, const TComplex& c) {
  return {scale * c.Re, scale * c.Im};
}
double TKvMath::ComplexMag(const TComplex& c) {
  return std::hypot(c.Re, c.Im);
}
double TKvMath::ComplexPhase(const TComplex& c) {
  // 0 + 0i has no phase, so 0 is returned whatever the signs of the zeros.
  if (c.Re == 0.0 && c.Im == 0.0) return 0.0;
  const double a = std::atan2(c.Im, c.Re);
  // atan2 gives -pi on the negative real axis when the imaginary part is -0; the range is
  // (-pi, pi].
  return a <= -kPi ? kPi : a;
}

// Rounding up to mantissa steps.

double TKvMath::LogRoundUp(double x, const std::vector<double>& steps) {
  // The negated test also catches NaN, which fails every comparison.
  if (!(x > 0.0) || !std::isfinite(x)) return x;
  // x = r × 10^e with r in [1, 10). Powers of ten up to 10^22 are exact doubles, so for the
  // usual exponents r is found by one exact-operand multiplication or division; the estimate
  // of e from log10 is then corrected by one step either way.
  int e = static_cast<int>(std::floor(std::log10(x)));
  auto mantissa = [x](int exp) {
    // For 0.05, e = -2 and 0.05 × 100 = 5, whereas 0.05 / 10^-2 would divide by an inexact 0.01.
    return exp < 0 && exp >= -22 ? x * std::pow(10.0, -exp) : x / std::pow(10.0, exp);
  };
  auto scaled = [](double m, int exp) {
    return exp < 0 && exp >= -22 ? m / std::pow(10.0, -exp) : m * std::pow(10.0, exp);
  };
  double r = mantissa(e);
  // log10 can round across a power of ten: for x just below 1000 it may give 3, leaving r just
  // below 1, so the exponent drops by one.
  if (r < 1.0) {
    r = mantissa(--e);
  } else if (r >= 10.0) {
    r = mantissa(++e);
  }
  // Example: 37 gives e = 1 and r = 3.7, floored to 3, so 30.
  if (steps.empty()) return scaled(std::floor(r), e);
  for (double step : steps) {
    // The first step in array order that exceeds r wins; the steps are not sorted here, so {5, 2}
    // with r = 1 gives 5.
    if (step > r) return scaled(step, e);
  }
  // When no step exceeds r, the result is ten times the first step: 7 with {1, 2, 5} gives 10 × 1
  // × 10^0 = 10, and 5 gives 10 as well.
  return scaled(10.0 * steps.front(), e);
}

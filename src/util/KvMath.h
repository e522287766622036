#pragma once
// Plane geometry functions: construction and conversion of points and rectangles, offset,
// scale, rotation and transform of points, polar coordinates, angle wrapping, rectangle
// containment, complex arithmetic and rounding up to chosen mantissa steps.
//
// Angles are in degrees (ComplexPhase excepted, which gives radians), measured from +X towards
// +Y. Reals become integers by rounding to the nearest integer, halves to even. Functions that
// take an array return a new array of the same length.

#include <vector>

#include "util/KvGeometry.h"

class TKvMath {
 public:
  TKvMath() = delete;

  static constexpr double kPi = 3.14159265358979323846;
  static constexpr double kDegToRad = kPi / 180.0;
  static constexpr double kRadToDeg = 180.0 / kPi;

  // Construction and conversion.
  static TPoint Point(double x, double y);
  static TPoint Point(const TPointF& point);
  static std::vector<TPoint> Point(const std::vector<TPointF>& points);
  static TPointF PointF(const TPoint& point);
  static TPointF PointF(double x, double y);
  static std::vector<TPointF> PointF(const std::vector<TPoint>& points);
  static TPolar Polar(double ang, double mag);
  static TComplex Complex(double re, double im);
  static TRectF RectF(double left, double top, double right, double bottom);
  static TRectF RectF(const TRect& rect);
  static TRect Rect(const TRectF& rect);
  static TRectF Bounds(double left, double top, double width, double height);
  // The corners (Left, Top), (Right, Top), (Right, Bottom), (Left, Bottom).
  static std::vector<TPoint> RectToPoints(const TRect& rect);
  static std::vector<TPointF> RectToPoints(const TRectF& rect);
  // The least and greatest coordinates (Right and Bottom are the extremes themselves). An
  // empty array gives the empty rectangle at the origin.
  static TRect PointBounds(const std::vector<TPoint>& points);
  static TRectF PointBounds(const std::vector<TPointF>& points);

  // Offset, scale, rotate, transform.
  static TPoint PointOffset(const TPoint& point, const TPoint& offset);
  static TPointF PointOffset(const TPointF& point, const TPointF& offset);
  static std::vector<TPoint> PointOffset(const std::vector<TPoint>& points, const TPoint& offset);
  static std::vector<TPointF> PointOffset(const std::vector<TPointF>& points, const TPoint& offset);
  static std::vector<TPointF> PointOffset(const std::vector<TPointF>& points,
                                          const TPointF& offset);
  static TPoint PointScale(const TPoint& point, double scalar);
  static TPointF PointScale(const TPointF& point, double scalar);
  // Rotation about the origin by `ang` degrees.
  static TPointF PointRotate(const TPointF& point, double ang);
  static TPoint PointRotate(const TPoint& point, double ang);
  static std::vector<TPoint> PointRotate(const std::vector<TPoint>& points, double ang);
  static std::vector<TPointF> PointRotate(const std::vector<TPointF>& points, double ang);
  static TPointF PointTransform(const TPointF& point, const TPointTransform& transform);
  static TPointF PointTransform(const TPoint& point, const TPointTransform& transform);
  static std::vector<TPointF> PointTransform(const std::vector<TPointF>& points,
                                             const TPointTransform& transform);

  // Polar coordinates. The angle of a point is in [-180, 180], 0 for the origin.
  static TPolar PointToPolar(double x, double y);
  static TPolar PointToPolar(const TPoint& point);
  static TPolar PointToPolar(const TPointF& point);
  // Direction (0 to below 360) and distance from `ptFrom` to `ptTo`.
  static TPolar PointToPolar(const TPointF& ptFrom, const TPointF& ptTo);
  static TPolar PointToPolar(const TPoint& ptFrom, const TPoint& ptTo);
  static TPointF PolarToPointF(double ang, double mag);
  static TPointF PolarToPointF(const TPolar& polar);
  static TPointF PolarToPointF(const TPointF& ref, const TPolar& polar);
  static TPoint PolarToPoint(double ang, double mag);
  static TPoint PolarToPoint(const TPolar& polar);
  // `ref` plus the rounded offset.
  static TPoint PolarToPoint(const TPoint& ref, const TPolar& polar);
  // The angle turned by `ang`, as the remainder of the sum by 360 with the sign of the sum
  // (strictly between -360 and 360).
  static TPolar PolarRotate(const TPolar& polar, double ang);
  static std::vector<TPolar> PolarRotate(const std::vector<TPolar>& polars, double ang);

  // Angles and distances.
  // Direction from `ptFrom` to `ptTo`, 0 to below 360; 0 when the points coincide.
  static double DegreesBetween(const TPointF& ptFrom, const TPointF& ptTo);
  static double DegreesBetween(const TPoint& ptFrom, const TPoint& ptTo);
  static double DistanceBetween(const TPointF& ptFrom, const TPointF& ptTo);
  static double DistanceBetween(const TPoint& ptFrom, const TPoint& ptTo);
  static double DistanceBetween(const TPolar& polFrom, const TPolar& polTo);
  // Wraps into [-180, 180) and [0, 360). Any finite input gives a result in range; an
  // infinite or NaN input gives NaN.
  static double DegreesClipTo180(double degrees);
  static double DegreesClipTo360(double degrees);
  // The remainder of x / y with the sign of x (Modulo(370, 360) = 10, Modulo(-30, 360) = -30).
  static double Modulo(double x, double y);

  // Rectangle containment; whether the right and bottom edges count as inside differs
  // between the overloads, as noted.
  static bool RectContains(const TRect& rect, int x, int y);           // all edges
  static bool RectContains(const TRect& rect, const TPoint& point);    // right/bottom out
  static bool RectContains(const TRect& rect, const TPointF& point);   // right/bottom out
  static bool RectContains(const TRectF& rect, double x, double y);    // right/bottom out
  static bool RectContains(const TRectF& rect, const TPoint& point);   // right/bottom out
  static bool RectContains(const TRectF& rect, const TPointF& point);  // all edges

  // Complex numbers.
  static TComplex ComplexAdd(const TComplex& c1, const TComplex& c2);
  static TComplex ComplexSub(const TComplex& c1, const TComplex& c2);
  static TComplex ComplexMul(const TComplex& c1, const TComplex& c2);
  static TComplex ComplexScl(double scale, const TComplex& c);
  static double ComplexMag(const TComplex& c);
  // Radians in (-pi, pi]; 0 for 0 + 0i.
  static double ComplexPhase(const TComplex& c);

  // `x` rounded up to the next value m × 10^k whose mantissa m is one of `steps` (in array
  // order, the first strictly greater than x's mantissa), or with no steps rounded down to one
  // significant digit. LogRoundUp(37, {}) = 30, LogRoundUp(3, {1, 2, 5}) = 5,
  // LogRoundUp(7, {1, 2, 5}) = 10. A value that is not positive and finite is returned as is.
  static double LogRoundUp(double x, const std::vector<double>& steps);
};

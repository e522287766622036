#pragma once
// Plane geometry value records (integer and real points and rectangles, polar coordinates,
// complex numbers, point transforms) and the small generic vector and angle records that the
// beacon messages carry. All are plain values, copied whole.

#include <cstdint>
#include <vector>

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
};

struct TPointF {
  double X = 0.0;
  double Y = 0.0;
};

struct TRectF {
  double Left = 0.0;
  double Top = 0.0;
  double Right = 0.0;
  double Bottom = 0.0;

  TPointF TopLeft() const { return {Left, Top}; }
  TPointF BottomRight() const { return {Right, Bottom}; }
};

// An angle in degrees and a distance from the origin.
struct TPolar {
  double Angle = 0.0;
  double Magnitude = 0.0;
};

struct TComplex {
  double Re = 0.0;
  double Im = 0.0;
};

// Rotate (degrees, about the origin), then scale, then offset.
struct TPointTransform {
  TPointF Offset;
  double Rotation = 0.0;
  double Scale = 1.0;
};

inline bool operator==(const TPoint& a, const TPoint& b) {
  return a.X == b.X && a.Y == b.Y;
}
inline bool operator!=(const TPoint& a, const TPoint& b) {
  return !(a == b);
}
inline bool operator==(const TPointF& a, const TPointF& b) {
  return a.X == b.X && a.Y == b.Y;
}
inline bool operator!=(const TPointF& a, const TPointF& b) {
  return !(a == b);
}
inline bool operator==(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
inline bool operator!=(const TRect& a, const TRect& b) {
  return !(a == b);
}
inline bool operator==(const TRectF& a, const TRectF& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
inline bool operator!=(const TRectF& a, const TRectF& b) {
  return !(a == b);
}

// A three-component vector (sensor samples, compensated vectors, positions).
template <typename T>
struct TCartesian {
  T X{};
  T Y{};
  T Z{};

  static TCartesian Create(T valueX, T valueY, T valueZ) { return {valueX, valueY, valueZ}; }

  friend bool operator==(const TCartesian& a, const TCartesian& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
  }
  friend bool operator!=(const TCartesian& a, const TCartesian& b) { return !(a == b); }
};

// Yaw, pitch and roll in degrees.
template <typename T>
struct TAttitude {
  T Yaw{};
  T Pitch{};
  T Roll{};

  friend bool operator==(const TAttitude& a, const TAttitude& b) {
    return a.Yaw == b.Yaw && a.Pitch == b.Pitch && a.Roll == b.Roll;
  }
  friend bool operator!=(const TAttitude& a, const TAttitude& b) { return !(a == b); }
};

// A direction: azimuth and elevation in degrees.
template <typename T>
struct TSphericalAngle {
  T Azimuth{};
  T Elevation{};

  friend bool operator==(const TSphericalAngle& a, const TSphericalAngle& b) {
    return a.Azimuth == b.Azimuth && a.Elevation == b.Elevation;
  }
  friend bool operator!=(const TSphericalAngle& a, const TSphericalAngle& b) { return !(a == b); }
};

// The instantiations the messages use.
using TCartesianI16 = TCartesian<std::int16_t>;
using TCartesianF64 = TCartesian<double>;
using TAttitudeF32 = TAttitude<float>;
using TAttitudeF64 = TAttitude<double>;
using TSphericalAngleF32 = TSphericalAngle<float>;
using TSphericalAngleF64 = TSphericalAngle<double>;

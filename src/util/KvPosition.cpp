/*
 * Plane geometry on grid positions in metres. TKvPositionNE computes straight-line distance,
 * azimuth clockwise from grid north, and a move along an azimuth. TKvPositionNEH adds height: its
 * horizontal results delegate to the held TKvPositionNE, and it adds vertical distance, 3-D
 * distance and elevation. Differences are taken as target minus this position.
 */
#include "util/KvPosition.h"

#include <cmath>

#include "util/KvMath.h"

namespace {
// 180/π and π/180.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
}  // namespace

TKvLength TKvPositionNE::GetDistance(const TKvPositionNE& position) const {
  const TKvPositionNE d = position - *this;
  return std::hypot(d.Easting.Metres(), d.Northing.Metres());
}

TKvArcAngle TKvPositionNE::GetAzimuth(const TKvPositionNE& pos) const {
  const TKvPositionNE d = pos - *this;
  const double de = d.Easting.Metres();
  const double dn = d.Northing.Metres();
  // Coincident positions return 0 directly rather than relying on atan2(0, 0).
  if (de == 0.0 && dn == 0.0) return 0.0;
  // Passing easting first makes the angle run clockwise from north: due east gives 90 and due west
  // gives -90, which is clipped into the 0-360 range.
  return TKvMath::DegreesClipTo360(std::atan2(de, dn) * kRadToDeg);
}

TKvPositionNE TKvPositionNE::MoveHoriz(const TKvArcAngle& azimuth,
                                       const TKvLength& distance) const {
  const double a = azimuth.Degrees() * kDegToRad;
  // Sine goes to easting and cosine to northing, to match GetAzimuth: azimuth 90 with distance 10
  // adds 10 m of easting.
  return {Easting.Metres() + distance.Metres() * std::sin(a),
          Northing.Metres() + distance.Metres() * std::cos(a)};
}

TKvLength TKvPositionNEH::GetDistance(const TKvPositionNEH& position) const {
  // Pythagoras over the horizontal and vertical parts: 3 m across and 4 m up give 5 m.
  return std::hypot(GetDistanceHoriz(position).Metres(), GetDistanceVert(position).Metres());
}

TKvLength TKvPositionNEH::GetDistanceHoriz(const TKvPositionNEH& position) const {
  return fPosition.GetDistance(position.fPosition);
}

TKvLength TKvPositionNEH::GetDistanceVert(const TKvPositionNEH& position) const {
  return position.fHeight - fHeight;
}

TKvArcAngle TKvPositionNEH::GetAzimuth(const TKvPositionNEH& position) const {
  return fPosition.GetAzimuth(position.fPosition);
}

TKvArcAngle TKvPositionNEH::GetElevation(const TKvPositionNEH& position) const {
  // atan2 of the height difference over the horizontal distance: the same as the arctangent
  // of their quotient, and defined when the horizontal distance is 0.
  const double dh = GetDistanceVert(position).Metres();
  const double horiz = GetDistanceHoriz(position).Metres();
  // Same guard as GetAzimuth: identical positions give 0 degrees.
  if (dh == 0.0 && horiz == 0.0) return 0.0;
  return std::atan2(dh, horiz) * kRadToDeg;
}

TKvPositionNEH TKvPositionNEH::MoveHoriz(const TKvArcAngle& azimuth,
                                         const TKvLength& distance) const {
  TKvPositionNEH moved = *this;
  // Only the grid part is replaced, so the copied height stays unchanged.
  moved.fPosition = fPosition.MoveHoriz(azimuth, distance);
  return moved;
}

#pragma once
// Positions: geographic (latitude and longitude, only held, parsed, formatted and added) and
// planar in a local grid (easting, northing and height in metres), with plane-geometry
// distance, azimuth (clockwise from grid north) and elevation.

#include "util/KvArcAngle.h"
#include "util/KvLatLong.h"
#include "util/KvLength.h"

struct TKvPositionLL {
  // Longitude is the first field although the constructors take latitude first.
  TKvLongitude Longitude;
  TKvLatitude Latitude;

  TKvPositionLL() = default;
  TKvPositionLL(const TKvArcAngle& lat, const TKvArcAngle& lon) : Longitude(lon), Latitude(lat) {}
  TKvPositionLL(double lat, double lon) : Longitude(lon), Latitude(lat) {}

  friend bool operator==(const TKvPositionLL& a, const TKvPositionLL& b) {
    return a.Latitude == b.Latitude && a.Longitude == b.Longitude;
  }
  friend bool operator!=(const TKvPositionLL& a, const TKvPositionLL& b) { return !(a == b); }
  // Component-wise on the degrees, each result brought into its range.
  friend TKvPositionLL operator+(const TKvPositionLL& a, const TKvPositionLL& b) {
    return {(a.Latitude + b.Latitude).Degrees(), (a.Longitude + b.Longitude).Degrees()};
  }
  friend TKvPositionLL operator-(const TKvPositionLL& a, const TKvPositionLL& b) {
    return {(a.Latitude - b.Latitude).Degrees(), (a.Longitude - b.Longitude).Degrees()};
  }
};

struct TKvPositionNE {
  TKvLength Easting;
  TKvLength Northing;

  TKvPositionNE() = default;
  TKvPositionNE(const TKvLength& e, const TKvLength& n) : Easting(e), Northing(n) {}

  // Straight-line distance to `position`.
  TKvLength GetDistance(const TKvPositionNE& position) const;
  // Direction to `pos`, 0 (north) to below 360, 90 east; 0 when the positions coincide.
  TKvArcAngle GetAzimuth(const TKvPositionNE& pos) const;
  // This position moved by `distance` along `azimuth`.
  TKvPositionNE MoveHoriz(const TKvArcAngle& azimuth, const TKvLength& distance) const;

  friend bool operator==(const TKvPositionNE& a, const TKvPositionNE& b) {
    return a.Easting == b.Easting && a.Northing == b.Northing;
  }
  friend bool operator!=(const TKvPositionNE& a, const TKvPositionNE& b) { return !(a == b); }
  friend TKvPositionNE operator+(const TKvPositionNE& a, const TKvPositionNE& b) {
    return {a.Easting + b.Easting, a.Northing + b.Northing};
  }
  friend TKvPositionNE operator-(const TKvPositionNE& a, const TKvPositionNE& b) {
    return {a.Easting - b.Easting, a.Northing - b.Northing};
  }
};

class TKvPositionNEH {
 public:
  TKvPositionNEH() = default;
  TKvPositionNEH(const TKvLength& e, const TKvLength& n, const TKvLength& h = TKvLength())
      : fPosition(e, n), fHeight(h) {}
  // A grid position converts implicitly, at height 0.
  TKvPositionNEH(const TKvPositionNE& position)  // NOLINT(google-explicit-constructor)
      : fPosition(position) {}

  const TKvPositionNE& Position() const { return fPosition; }
  void SetPosition(const TKvPositionNE& position) { fPosition = position; }
  TKvLength Easting() const { return fPosition.Easting; }
  void SetEasting(const TKvLength& e) { fPosition.Easting = e; }
  TKvLength Northing() const { return fPosition.Northing; }
  void SetNorthing(const TKvLength& n) { fPosition.Northing = n; }
  // Metres, up positive.
  TKvLength Height() const { return fHeight; }
  void SetHeight(const TKvLength& h) { fHeight = h; }

  // Three-dimensional distance.
  TKvLength GetDistance(const TKvPositionNEH& position) const;
  TKvLength GetDistanceHoriz(const TKvPositionNEH& position) const;
  // `position`'s height minus this height.
  TKvLength GetDistanceVert(const TKvPositionNEH& position) const;
  TKvArcAngle GetAzimuth(const TKvPositionNEH& position) const;
  // Degrees above the horizontal, positive when `position` is higher; ±90 straight above or
  // below, 0 when the positions coincide.
  TKvArcAngle GetElevation(const TKvPositionNEH& position) const;
  // The grid position moved as TKvPositionNE::MoveHoriz; the height kept.
  TKvPositionNEH MoveHoriz(const TKvArcAngle& azimuth, const TKvLength& distance) const;

  friend bool operator==(const TKvPositionNEH& a, const TKvPositionNEH& b) {
    return a.fPosition == b.fPosition && a.fHeight == b.fHeight;
  }
  friend bool operator!=(const TKvPositionNEH& a, const TKvPositionNEH& b) { return !(a == b); }
  friend TKvPositionNEH operator+(const TKvPositionNEH& a, const TKvPositionNEH& b) {
    return {a.Easting() + b.Easting(), a.Northing() + b.Northing(), a.fHeight + b.fHeight};
  }
  friend TKvPositionNEH operator-(const TKvPositionNEH& a, const TKvPositionNEH& b) {
    return {a.Easting() - b.Easting(), a.Northing() - b.Northing(), a.fHeight - b.fHeight};
  }

 private:
  TKvPositionNE fPosition;
  TKvLength fHeight;
};

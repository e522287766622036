#pragma once
// Georeferencing on the WGS84 ellipsoid (GeographicLib): where the transceiver is, from the
// GNSS antenna's position, the vessel's heading and the lever arm between them; and where a
// fix is, from its easting, northing and depth relative to the transceiver, through a local
// tangent plane at the transceiver.

// Offset of the transceiver from the GNSS antenna in the vessel's frame, metres.
struct TOvLeverArm {
  double Forward = 0;
  double Starboard = 0;
  double Down = 0;
  bool IsZero() const { return Forward == 0 && Starboard == 0 && Down == 0; }
};

// A geographic position: degrees and metres above the ellipsoid.
struct TOvGeoPoint {
  double Latitude = 0;
  double Longitude = 0;
  double Height = 0;
};

class TOvGeoRef {
 public:
  // The antenna moved by the lever arm turned by the heading (degrees true): forward points
  // along the heading, starboard 90° clockwise from it, down below the antenna.
  static TOvGeoPoint Transceiver(const TOvGeoPoint& antenna, double heading,
                                 const TOvLeverArm& lever);
  // A point east, north and below (depth) the origin, on the tangent plane at the origin.
  static TOvGeoPoint Offset(const TOvGeoPoint& origin, double east, double north, double depth);
  // The other way: a point's east, north and depth from the origin.
  static void ToLocal(const TOvGeoPoint& origin, const TOvGeoPoint& point, double& east,
                      double& north, double& depth);
};

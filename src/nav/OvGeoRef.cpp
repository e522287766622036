/*
 * Converts between geographic positions and local east, north and depth offsets by building a
 * GeographicLib tangent plane at the origin on each call; Transceiver first turns the vessel-frame
 * lever arm into east and north.
 */
#include "nav/OvGeoRef.h"

#include <GeographicLib/LocalCartesian.hpp>
#include <cmath>

TOvGeoPoint TOvGeoRef::Transceiver(const TOvGeoPoint& antenna, double heading,
                                   const TOvLeverArm& lever) {
  const double h = heading * M_PI / 180.0;
  // A heading of 90 with forward 2 and starboard 1 gives east 2 and north -1, because starboard
  // then points south.
  const double east = lever.Forward * std::sin(h) + lever.Starboard * std::cos(h);
  const double north = lever.Forward * std::cos(h) - lever.Starboard * std::sin(h);
  return Offset(antenna, east, north, lever.Down);
}

TOvGeoPoint TOvGeoRef::Offset(const TOvGeoPoint& origin, double east, double north, double depth) {
  const GeographicLib::LocalCartesian plane(origin.Latitude, origin.Longitude, origin.Height);
  TOvGeoPoint result;
  // The plane's third axis points up, so depth is negated here and in ToLocal.
  plane.Reverse(east, north, -depth, result.Latitude, result.Longitude, result.Height);
  return result;
}

void TOvGeoRef::ToLocal(const TOvGeoPoint& origin, const TOvGeoPoint& point, double& east,
                        double& north, double& depth) {
  const GeographicLib::LocalCartesian plane(origin.Latitude, origin.Longitude, origin.Height);
  double up = 0;
  plane.Forward(point.Latitude, point.Longitude, point.Height, east, north, up);
  depth = -up;
}

#pragma once
// One acoustic fix with a valid position on its way out: its geographic position when the
// reference is known, the PSIMSSB sentence (always) and the beacon's GGA sentence (only with
// a known reference). A fix without a valid position never comes here, so it is never given
// a geographic one.

#include <cstdint>
#include <string>

#include "nav/OvNavReference.h"

// A point of a beacon's track, as kept and exported.
struct TOvNavTrackPoint {
  int64_t TimeMs = 0;  // UTC, milliseconds since 1970-01-01
  int Beacon = 0;
  double East = 0;  // metres from the transceiver
  double North = 0;
  double Depth = 0;
  bool GeoValid = false;
  double Latitude = 0;  // degrees
  double Longitude = 0;
  double Altitude = 0;  // metres above mean sea level (negative below it)
  bool RangeValid = false;
  double Range = 0;
  bool UsblValid = false;
  double Azimuth = 0;
  double Elevation = 0;
  double Rssi = 0;
};

struct TOvNavFixOutput {
  TOvNavTrackPoint Point;
  std::string Psimssb;
  std::string Gga;  // empty without a known reference
};

class TOvNavFix {
 public:
  // Fills the geographic part of `point` from the reference (when known) and makes the
  // sentences; the time of day of the sentences is the point's.
  static TOvNavFixOutput Process(const TOvNavTrackPoint& point, const TOvNavFixRef& ref);
};

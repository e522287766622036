/*
 * Turns a track point and the vessel reference into its outputs. PSIMSSB is made before the
 * reference check, so it exists even without a geographic position.
 */
#include "nav/OvNavFix.h"

#include "nav/OvNmeaFormat.h"

TOvNavFixOutput TOvNavFix::Process(const TOvNavTrackPoint& point, const TOvNavFixRef& ref) {
  TOvNavFixOutput out;
  out.Point = point;
  constexpr int64_t kMsPerDay = 86400000;
  // The double modulo keeps times before 1970 within the day: 90061500 ms gives 3661.5 s.
  const double timeOfDay =
      static_cast<double>(((point.TimeMs % kMsPerDay) + kMsPerDay) % kMsPerDay) / 1000.0;
  out.Psimssb =
      TOvNmeaFormat::Psimssb(timeOfDay, point.Beacon, point.East, point.North, point.Depth);
  if (!ref.Known) {
    out.Point.GeoValid = false;
    return out;
  }
  const TOvGeoPoint geo = TOvGeoRef::Offset(ref.Transceiver, point.East, point.North, point.Depth);
  out.Point.GeoValid = true;
  out.Point.Latitude = geo.Latitude;
  out.Point.Longitude = geo.Longitude;
  // Subtracting the geoid separation turns the ellipsoidal height into altitude above mean sea
  // level.
  out.Point.Altitude = geo.Height - ref.Gnss.GeoidSep;
  // Copying the GNSS record keeps its quality, satellites, HDOP and geoid separation in the
  // beacon's GGA.
  TOvNavGnss gga = ref.Gnss;
  gga.TimeOfDay = timeOfDay;
  gga.Latitude = geo.Latitude;
  gga.Longitude = geo.Longitude;
  gga.Altitude = out.Point.Altitude;
  out.Gga = TOvNmeaFormat::Gga(gga);
  return out;
}

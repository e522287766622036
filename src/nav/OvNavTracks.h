#pragma once
// The kept tracks: per beacon 1 to 15 its latest fixes with a valid position, at most
// kMaxPoints each (the oldest goes first), and their GPX 1.1 form.

#include <array>
#include <deque>
#include <string>

#include "nav/OvNavFix.h"
#include "util/OvBeaconId.h"

class TOvNavTracks {
 public:
  static constexpr size_t kMaxPoints = 1000;

  // Adds a point to its beacon's track; points of other beacons are ignored.
  void Add(const TOvNavTrackPoint& point);
  void Clear();
  const std::deque<TOvNavTrackPoint>& Track(int beaconId) const;
  size_t Count() const;

  // GPX 1.1: one track per beacon with points ("Beacon N"), each with its time and elevation
  // (the altitude above mean sea level). Points without a geographic position have none and
  // are left out; a beacon without such points has no track.
  std::string ToGpx(const std::string& creator) const;
  // CSV, one line per kept point in time order, no header: the local time
  // "yyyy-mm-dd hh:mm:ss.zzz", beacon, easting, northing, depth, latitude, longitude, range,
  // azimuth, elevation, RSSI; a value the fix did not carry is an empty cell. Lines end in
  // CR LF.
  std::string ToCsv() const;
  // "yyyy-mm-ddThh:mm:ss.zzzZ".
  static std::string IsoTime(int64_t utcMs);

 private:
  std::array<std::deque<TOvNavTrackPoint>, kOvBeaconCount> fTracks;
};

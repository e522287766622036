/*
 * Keeps one bounded deque of track points per beacon id, indexed by id minus one, and writes them
 * out as CSV in time order or as GPX grouped by beacon. Add and Clear change the deques; Track,
 * Count and the exporters only read them.
 */
#include "nav/OvNavTracks.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "nav/OvNmeaFormat.h"
#include "util/KvCsv.h"

namespace {

// Escapes the four characters that would break the quoted creator attribute. Each input character
// is handled once, so an "&" is never escaped twice.
std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

void TOvNavTracks::Add(const TOvNavTrackPoint& point) {
  if (point.Beacon < 1 || point.Beacon > kOvBeaconCount) return;
  auto& track = fTracks[static_cast<size_t>(point.Beacon - 1)];
  // Dropping the front before pushing keeps each track at kMaxPoints, with the oldest points
  // first.
  if (track.size() >= kMaxPoints) track.pop_front();
  track.push_back(point);
}

void TOvNavTracks::Clear() {
  for (auto& t : fTracks) t.clear();
}

const std::deque<TOvNavTrackPoint>& TOvNavTracks::Track(int beaconId) const {
  // A static empty deque lets an unknown id return a reference that stays valid.
  static const std::deque<TOvNavTrackPoint> kNone;
  if (beaconId < 1 || beaconId > kOvBeaconCount) return kNone;
  return fTracks[static_cast<size_t>(beaconId - 1)];
}

size_t TOvNavTracks::Count() const {
  size_t n = 0;
  for (const auto& t : fTracks) n += t.size();
  return n;
}

std::string TOvNavTracks::IsoTime(int64_t utcMs) {
  // The positive modulo floors negative times: -1 ms gives second -1 and 999 ms, that is
  // 1969-12-31T23:59:59.999Z.
  const int64_t ms = ((utcMs % 1000) + 1000) % 1000;
  const std::time_t seconds = static_cast<std::time_t>((utcMs - ms) / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
}

std::string TOvNavTracks::ToCsv() const {
  // Gathers pointers instead of copies, beacon by beacon, so the stable sort keeps equal times in
  // beacon order.
  std::vector<const TOvNavTrackPoint*> points;
  for (const auto& track : fTracks) {
    for (const TOvNavTrackPoint& p : track) points.push_back(&p);
  }
  std::stable_sort(
      points.begin(), points.end(),
      [](const TOvNavTrackPoint* a, const TOvNavTrackPoint* b) { return a->TimeMs < b->TimeMs; });
  std::string csv;
  for (const TOvNavTrackPoint* p : points) {
    const int64_t ms = ((p->TimeMs % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((p->TimeMs - ms) / 1000);
    std::tm tm{};
    // The CSV stamp is in local time, unlike the UTC times of the GPX.
    localtime_r(&seconds, &tm);
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms));
    // Optional values become empty cells when their flag is off, which keeps eleven columns on
    // every line; RSSI is always written.
    const std::vector<std::string> cells = {
        stamp,
        std::to_string(p->Beacon),
        TOvNmeaFormat::Fixed(p->East, 2),
        TOvNmeaFormat::Fixed(p->North, 2),
        TOvNmeaFormat::Fixed(p->Depth, 2),
        p->GeoValid ? TOvNmeaFormat::Fixed(p->Latitude, 8) : std::string(),
        p->GeoValid ? TOvNmeaFormat::Fixed(p->Longitude, 8) : std::string(),
        p->RangeValid ? TOvNmeaFormat::Fixed(p->Range, 2) : std::string(),
        p->UsblValid ? TOvNmeaFormat::Fixed(p->Azimuth, 1) : std::string(),
        p->UsblValid ? TOvNmeaFormat::Fixed(p->Elevation, 1) : std::string(),
        TOvNmeaFormat::Fixed(p->Rssi, 1)};
    csv += KvCsvJoin(cells) + "\r\n";
  }
  return csv;
}

std::string TOvNavTracks::ToGpx(const std::string& creator) const {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"" +
      Xml(creator) +
      "\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
      "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
  char line[200];
  // Each beacon's points are built first, so a beacon with no geographic points gets no empty
  // track.
  for (int id = 1; id <= kOvBeaconCount; ++id) {
    std::string points;
    for (const TOvNavTrackPoint& p : Track(id)) {
      if (!p.GeoValid) continue;
      // Nine decimals of a degree are about a tenth of a millimetre.
      points += "      <trkpt lat=\"" + TOvNmeaFormat::Fixed(p.Latitude, 9) + "\" lon=\"" +
                TOvNmeaFormat::Fixed(p.Longitude, 9) + "\"><ele>" +
                TOvNmeaFormat::Fixed(p.Altitude, 3) + "</ele>";
      points += "<time>" + IsoTime(p.TimeMs) + "</time></trkpt>\n";
    }
    if (points.empty()) continue;
    // The 200-byte buffer holds only the fixed track header with its id.
    std::snprintf(line, sizeof line, "  <trk>\n    <name>Beacon %d</name>\n    <trkseg>\n", id);
    gpx += line + points + "    </trkseg>\n  </trk>\n";
  }
  gpx += "</gpx>\n";
  return gpx;
}

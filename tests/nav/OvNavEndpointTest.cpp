// Navigation endpoints as the operator writes them, and the kept tracks with their GPX form.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "nav/OvNavEndpoint.h"
#include "nav/OvNavTracks.h"

namespace {

// Each row gives whether the text is parsed as an output, the text, the expected result and kind,
// and what ToString must return afterwards, which is empty whenever parsing fails.
struct TEndpointCase {
  bool Output;
  const char* Text;
  bool Ok;
  EOvNavEndpointKind Kind;
  const char* Canonical;  // ToString after parsing
};

// The table shows the defaults being filled in: bare "gpsd" becomes localhost port 2947, and a
// serial path with no speed gets 4800. Ports must be all digits from 1 to 65535. Outputs take UDP
// only with a host and port, and gpsd not at all.
TEST(OvNavEndpoint, ParsesInputsAndOutputsAndRefusesMalformedOnes) {
  using K = EOvNavEndpointKind;
  const TEndpointCase cases[] = {
      {false, "", true, K::None, ""},
      {false, "gpsd", true, K::Gpsd, "gpsd:localhost:2947"},
      {false, "gpsd:boat", true, K::Gpsd, "gpsd:boat:2947"},
      {false, "gpsd:127.0.0.1:3000", true, K::Gpsd, "gpsd:127.0.0.1:3000"},
      {false, "gpsd:boat:0", false, K::None, ""},
      {false, "gpsd:a:1:2", false, K::None, ""},
      {false, "udp:10110", true, K::Udp, "udp:10110"},
      {false, "udp:", false, K::None, ""},
      {false, "udp:65536", false, K::None, ""},
      {false, "udp:1x", false, K::None, ""},
      {false, "/dev/ttyUSB0", true, K::Serial, "/dev/ttyUSB0:4800"},
      {false, "/dev/ttyUSB0:38400", true, K::Serial, "/dev/ttyUSB0:38400"},
      {false, "/dev/ttyUSB0:fast", false, K::None, ""},
      {false, ":4800", false, K::None, ""},
      {true, "udp:10.0.0.5:10110", true, K::Udp, "udp:10.0.0.5:10110"},
      {true, "udp:10110", false, K::None, ""},
      {true, "udp::10110", false, K::None, ""},
      {true, "gpsd", false, K::None, ""},
      {true, "/dev/ttyS1:9600", true, K::Serial, "/dev/ttyS1:9600"},
  };
  for (const TEndpointCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TOvNavEndpoint e;
    e.Kind = EOvNavEndpointKind::Serial;  // a failed parse must not leave an old value
    std::string error;
    // The same text can be valid one way and refused the other; "udp:10110" is accepted as an
    // input but not as an output.
    const bool ok = c.Output ? TOvNavEndpoint::ParseOutput(c.Text, e, error)
                             : TOvNavEndpoint::ParseInput(c.Text, e, error);
    EXPECT_EQ(ok, c.Ok);
    EXPECT_EQ(e.Kind, c.Kind);
    EXPECT_EQ(e.ToString(), c.Canonical);
    // The error text is filled exactly when parsing fails, so an empty error and success always go
    // together here.
    EXPECT_EQ(error.empty(), c.Ok);
  }
}

// Longitude and altitude are fixed at -3.25 and -12.5 so the CSV and GPX strings below can match
// them; only beacon, time, geographic validity and latitude vary.
TOvNavTrackPoint Point(int beacon, int64_t ms, bool geo, double lat = 0) {
  TOvNavTrackPoint p;
  p.Beacon = beacon;
  p.TimeMs = ms;
  p.GeoValid = geo;
  p.Latitude = lat;
  p.Longitude = -3.25;
  p.Altitude = -12.5;
  return p;
}

TEST(OvNavTracks, KeepTheLatestPointsPerBeacon) {
  TOvNavTracks tracks;
  // Points with times 0, 1, 2, ... go to beacon 2, five more than the limit, so the five oldest
  // are dropped and the front keeps time 5.
  for (size_t i = 0; i < TOvNavTracks::kMaxPoints + 5; ++i) {
    tracks.Add(Point(2, static_cast<int64_t>(i), false));
  }
  // Beacons 0 and 16 do not add to Count, which stays at kMaxPoints, so points for these beacon
  // numbers are not kept.
  tracks.Add(Point(0, 0, true));
  tracks.Add(Point(16, 0, true));
  ASSERT_EQ(tracks.Track(2).size(), TOvNavTracks::kMaxPoints);
  EXPECT_EQ(tracks.Track(2).front().TimeMs, 5);
  EXPECT_EQ(tracks.Count(), TOvNavTracks::kMaxPoints);
  // IsoTime prints UTC with milliseconds; -1 ms gives the second before the epoch with .999, so
  // negative times go back rather than toward zero.
  EXPECT_EQ(TOvNavTracks::IsoTime(1700000000123), "2023-11-14T22:13:20.123Z");
  EXPECT_EQ(TOvNavTracks::IsoTime(-1), "1969-12-31T23:59:59.999Z");
}

TEST(OvNavTracks, CsvHasOneLinePerPointInTimeOrderWithEmptyCellsForMissingValues) {
  setenv("TZ", "UTC", 1);  // the time stamps are local time
  tzset();
  TOvNavTracks tracks;
  // This point is added first but is later in time; the CSV must still put beacon 2's earlier
  // point on the first line.
  TOvNavTrackPoint a = Point(5, 1700000002500, true, 59.123456789);
  a.East = 1.234;
  a.North = -5;
  a.Depth = 12.345;
  a.RangeValid = true;
  a.Range = 13.4;
  a.UsblValid = true;
  a.Azimuth = 271.25;
  a.Elevation = -12.5;
  a.Rssi = -60.06;
  tracks.Add(a);
  // A point with no geographic, range or USBL values leaves those cells empty, while east, north,
  // depth and RSSI still print as zeros.
  tracks.Add(Point(2, 1700000001000, false));
  // Lines end in CRLF. The worked roundings are 12.345 to 12.35, 59.123456789 to 59.12345679,
  // 271.25 to 271.3 and -60.06 to -60.1.
  EXPECT_EQ(tracks.ToCsv(),
            "2023-11-14 22:13:21.000,2,0.00,0.00,0.00,,,,,,0.0\r\n"
            "2023-11-14 22:13:22.500,5,1.23,-5.00,12.35,59.12345679,-3.25000000,13.40,271.3,"
            "-12.5,-60.1\r\n");
  unsetenv("TZ");
  tzset();
}

TEST(OvNavTracks, GpxHoldsOneTrackPerBeaconWithGeographicPoints) {
  TOvNavTracks tracks;
  tracks.Add(Point(3, 1700000000000, true, 59.5));
  tracks.Add(Point(3, 1700000001000, false));  // no reference then: not in the file
  tracks.Add(Point(3, 1700000002000, true, 59.6));
  // A latitude just below zero must keep its minus sign at nine decimals.
  tracks.Add(Point(7, 1700000003000, true, -0.000000001));
  tracks.Add(Point(9, 1700000003000, false));
  // The creator text holds <, > and &, and the attribute must show them escaped.
  const std::string gpx = tracks.ToGpx("Orvane <Tools> & co");
  EXPECT_NE(gpx.find("creator=\"Orvane &lt;Tools&gt; &amp; co\""), std::string::npos);
  EXPECT_NE(gpx.find("<name>Beacon 3</name>"), std::string::npos);
  EXPECT_NE(gpx.find("<name>Beacon 7</name>"), std::string::npos);
  // Beacon 9 has only a point without a geographic position, so it gets no track.
  EXPECT_EQ(gpx.find("<name>Beacon 9</name>"), std::string::npos);
  EXPECT_NE(gpx.find("<trkpt lat=\"59.500000000\" lon=\"-3.250000000\"><ele>-12.500</ele>"
                     "<time>2023-11-14T22:13:20.000Z</time></trkpt>"),
            std::string::npos);
  EXPECT_NE(gpx.find("lat=\"-0.000000001\""), std::string::npos);
  // Only the three geographic points appear as trkpt elements: two from beacon 3 and one from
  // beacon 7.
  size_t points = 0;
  for (size_t at = gpx.find("<trkpt"); at != std::string::npos; at = gpx.find("<trkpt", at + 1)) {
    ++points;
  }
  EXPECT_EQ(points, 3u);

  // A GPX reader takes it back: gpsbabel turns it into CSV of the same points.
  if (std::system("command -v gpsbabel >/dev/null 2>&1") != 0) {
    // The skip comes after the GPX checks above, so those checks still run when the tool is
    // absent.
    GTEST_SKIP() << "gpsbabel is not installed";
  }
  const std::string dir = ::testing::TempDir();
  const std::string in = dir + "ov_tracks.gpx", out = dir + "ov_tracks.csv";
  std::ofstream(in) << gpx;
  // -t reads the GPX tracks, and unicsv writes the points as text, so the latitudes and the
  // altitude can be found in the output.
  const std::string cmd = "gpsbabel -t -i gpx -f " + in + " -x transform,wpt=trk -o unicsv -F " +
                          out + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream csv;
  csv << std::ifstream(out).rdbuf();
  EXPECT_NE(csv.str().find("59.500000"), std::string::npos) << csv.str();
  EXPECT_NE(csv.str().find("59.600000"), std::string::npos) << csv.str();
  EXPECT_NE(csv.str().find("-12.5"), std::string::npos) << csv.str();
  // The temporary files are removed only when the test gets this far; a failed ASSERT leaves them
  // behind.
  std::remove(in.c_str());
  std::remove(out.c_str());
}

}  // namespace

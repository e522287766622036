// Navigation through real sockets and ports: the vessel's reference in over UDP and a serial
// port, every fix with a position out over UDP as PSIMSSB and per-beacon GGA, refused and
// stale sentences, and what the journal says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "OvNavTestSupport.h"
#include "nav/OvGeoRef.h"
#include "nav/OvNmea.h"
#include "nav/OvNmeaFormat.h"
#include "nav/OvNmeaNav.h"

namespace {

TOvNavGnss Vessel() {
  TOvNavGnss g;
  g.TimeOfDay = 12 * 3600;
  g.Latitude = 59.9;
  g.Longitude = 10.7;
  g.Altitude = 1.5;
  g.GeoidSep = 40;
  g.Quality = 2;
  g.Satellites = 12;
  g.Hdop = 0.9;
  return g;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(OvNavigator, UdpInAndOutGivesEachBeaconsPositionOnItsOwnPort) {
  const int in = OvFreeUdpPort(), out = OvFreeUdpPort();
  TOvUdpListener psimssb(out), gga3(out + 3), gga5(out + 5);
  ASSERT_TRUE(psimssb.Bound() && gga3.Bound() && gga5.Bound());
  TOvNavTestNavigator t;
  TOvNavigator& nav = *t.Nav;
  const TOvLeverArm lever{2, -1, 3};
  nav.Configure("udp:" + std::to_string(in), "udp:127.0.0.1:" + std::to_string(out), lever, false);
  ASSERT_TRUE(nav.InputOpen()) << nav.InputError().toStdString();
  ASSERT_TRUE(nav.OutputOpen()) << nav.OutputError().toStdString();

  // Before any reference the fix goes out relative only.
  nav.HandleFix(OvTestFix(3, 1, 2, 3));
  std::vector<std::string> lines = psimssb.WaitFor(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(",B03,A,,C,N,M,1.00,2.00,3.00,,N,,*"), std::string::npos) << lines[0];

  // GGA and HDT (both in one datagram, as many senders do) until the reference is known.
  const std::string reference = TOvNmeaFormat::Gga(Vessel()) + TOvNmeaFormat::Hdt(30);
  ASSERT_TRUE(OvWaitFor(
      [&] {
        OvUdpSend(in, reference);
        return nav.Reference().Known;
      },
      5000));
  const TOvNavFixRef ref = nav.Reference();
  EXPECT_EQ(ref.HeadingSource, EOvHeadingSource::External);
  EXPECT_DOUBLE_EQ(ref.Heading, 30);
  EXPECT_TRUE(Contains(t.Journal, "INFO|Navigation reference known."));

  nav.HandleFix(OvTestFix(3, 12.3, -45.6, 20));
  TOvCmdXcvrFix filtered = OvTestFix(5, 9, 9, 9);
  filtered.Flags.Include(FIX_POSITION_FLTERR);
  nav.HandleFix(filtered);
  TOvCmdXcvrFix noPosition = OvTestFix(5, 9, 9, 9);
  noPosition.Flags.Exclude(FIX_POSITION_VALID);
  nav.HandleFix(noPosition);
  nav.HandleFix(OvTestFix(5, -7, 8, 9.5));

  lines = psimssb.WaitFor(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(",B03,A,,C,N,M,12.30,-45.60,20.00,,N,,*"), std::string::npos);
  EXPECT_NE(lines[1].find(",B05,A,,C,N,M,-7.00,8.00,9.50,,N,,*"), std::string::npos);
  const struct {
    TOvUdpListener* Port;
    double East, North, Depth;
  } beacons[] = {{&gga3, 12.3, -45.6, 20}, {&gga5, -7, 8, 9.5}};
  for (const auto& b : beacons) {
    lines = b.Port->WaitFor(1);
    ASSERT_EQ(lines.size(), 1u);
    TOvNmeaNav gga;
    std::string error;
    ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(lines[0], gga, error)) << error << lines[0];
    ASSERT_EQ(gga.Kind, EOvNmeaNavKind::Position);
    EXPECT_EQ(gga.Position.Quality, 2);
    EXPECT_EQ(gga.Position.Satellites, 12);
    // Back through the tangent plane at the transceiver: the fix's own offsets to 0.1 m.
    double e = 0, n = 0, d = 0;
    TOvGeoRef::ToLocal(ref.Transceiver,
                       {gga.Position.Latitude, gga.Position.Longitude,
                        gga.Position.Altitude + gga.Position.GeoidSep},
                       e, n, d);
    EXPECT_NEAR(e, b.East, 0.1);
    EXPECT_NEAR(n, b.North, 0.1);
    EXPECT_NEAR(d, b.Depth, 0.1);
  }
  // The transceiver is the antenna moved by the lever arm turned by the heading.
  double e = 0, n = 0, d = 0;
  TOvGeoRef::ToLocal({59.9, 10.7, 41.5}, ref.Transceiver, e, n, d);
  EXPECT_NEAR(e, 2 * 0.5 - 1 * std::cos(M_PI / 6), 1e-6);
  EXPECT_NEAR(n, 2 * std::cos(M_PI / 6) + 1 * 0.5, 1e-6);
  EXPECT_NEAR(d, 3, 1e-6);
  // Kept for export: the fixes with a position, located once the reference was known.
  ASSERT_EQ(nav.Tracks().Track(3).size(), 2u);
  EXPECT_FALSE(nav.Tracks().Track(3).front().GeoValid);
  EXPECT_TRUE(nav.Tracks().Track(3).back().GeoValid);
  EXPECT_EQ(nav.Tracks().Track(5).size(), 1u);
  EXPECT_EQ(nav.OutputSent(), 5);  // three PSIMSSB, two GGA
}

TEST(OvNavigator, RefusedAndStaleSentencesAreNeverUsedAndTheJournalSaysSo) {
  int64_t now = 100000;
  TOvNavTestNavigator t;
  TOvNavigator& nav = *t.Nav;
  nav.SetClocks([&] { return now; }, [] { return int64_t{1700000000000}; });
  nav.Configure("", "", {1, 0, 0}, false);

  std::string bad = TOvNmeaFormat::Gga(Vessel());
  bad[10] = bad[10] == '1' ? '2' : '1';  // the checksum no longer matches
  nav.HandleLine(bad);
  nav.HandleLine(TOvNmea::Finish("GPGGA,120000,5954.000,N,01042.000,E,0,00,,,,,,,"));
  nav.HandleLine("garbage");
  EXPECT_FALSE(nav.Reference().Known);
  ASSERT_EQ(t.Journal.size(), 1u);  // one report, the rest counted
  EXPECT_EQ(
      t.Journal[0].rfind("ERROR|Navigation input: sentence refused (wrong checksum): $GPGGA", 0),
      0u)
      << t.Journal[0];
  now += TOvNavigator::kBadReportMs;
  nav.HandleLine("$GPHDT,1,T*00");
  ASSERT_EQ(t.Journal.size(), 2u);
  EXPECT_EQ(t.Journal[1],
            "ERROR|Navigation input: sentence refused (wrong checksum): $GPHDT,1,T*00 (and 2 "
            "more since the last report)");
  EXPECT_EQ(nav.Refused(), 4);

  // A position alone is not enough with a lever arm; with the heading the reference is known.
  t.Journal.clear();
  nav.HandleLine(TOvNmeaFormat::Gga(Vessel()));
  EXPECT_FALSE(nav.Reference().Known);
  nav.HandleLine(TOvNmeaFormat::Hdt(90));
  EXPECT_TRUE(nav.Reference().Known);
  now += TOvNavReference::kStaleMs + 1;
  EXPECT_FALSE(nav.Reference().Known);
  // A fix after the reference went stale is sent relative only, and the loss is journalled.
  TOvNavTrackPoint located;
  QObject::connect(&nav, &TOvNavigator::FixLocated,
                   [&](const TOvNavTrackPoint& p) { located = p; });
  nav.HandleFix(OvTestFix(4, 10, 10, 10));
  EXPECT_EQ(located.Beacon, 4);
  EXPECT_FALSE(located.GeoValid);
  EXPECT_EQ(t.Journal, (std::vector<std::string>{"INFO|Navigation reference known.",
                                                 "ERROR|Navigation reference lost."}));

  // Endpoints that cannot be used say why.
  nav.Configure("udp:70000", "gpsd", {}, false);
  EXPECT_FALSE(nav.InputOpen());
  EXPECT_FALSE(nav.OutputOpen());
  EXPECT_EQ(nav.InputError().toStdString(), "expected udp:PORT");
  EXPECT_TRUE(Contains(t.Journal,
                       "ERROR|Navigation input \"udp:70000\" cannot be opened: expected udp:PORT"));
  EXPECT_TRUE(Contains(t.Journal, "ERROR|Navigation output \"gpsd\" cannot be opened"));
}

TEST(OvNavigator, SerialOutputCarriesEverySentenceOnOnePort) {
  TOvTestPty pty;
  ASSERT_TRUE(pty.Valid());
  TOvNavTestNavigator t;
  TOvNavigator& nav = *t.Nav;
  nav.Configure("", pty.SlavePath() + ":38400", {}, false);
  ASSERT_TRUE(nav.OutputOpen()) << nav.OutputError().toStdString();
  nav.HandleLine(TOvNmeaFormat::Gga(Vessel()));
  ASSERT_TRUE(nav.Reference().Known);
  nav.HandleFix(OvTestFix(7, 3, 4, 5));
  std::string read = pty.ReadUntil("$GPGGA,", 5000);
  ASSERT_NE(read.find("$PSIMSSB,"), std::string::npos) << read;
  const size_t gga = read.find("$GPGGA,");
  ASSERT_NE(gga, std::string::npos) << read;
  if (read.find("\r\n", gga) == std::string::npos) read += pty.ReadUntil("\r\n", 5000);
  TOvNmeaNav decoded;
  std::string error;
  EXPECT_TRUE(
      TOvNmeaNavDecoder::DecodeLine(read.substr(gga, read.find("\r\n", gga) - gga), decoded, error))
      << error << read;
  EXPECT_EQ(nav.OutputSent(), 2);
}

TEST(OvNavigator, SerialInputFromAPseudoTerminalAndItsDisappearance) {
  TOvTestPty pty;
  ASSERT_TRUE(pty.Valid());
  TOvNavTestNavigator t;
  TOvNavigator& nav = *t.Nav;
  nav.Configure(pty.SlavePath() + ":115200", "", {}, false);
  ASSERT_TRUE(nav.InputOpen()) << nav.InputError().toStdString();
  // Sentences split across writes, with a line far too long in between.
  ASSERT_TRUE(OvWaitFor(
      [&] {
        const std::string gga = TOvNmeaFormat::Gga(Vessel());
        pty.Write(std::string(400, 'x') + "\r\n" + gga.substr(0, 20));
        pty.Write(gga.substr(20));
        return nav.Reference().Known;
      },
      5000));
  EXPECT_NEAR(nav.Reference().Transceiver.Latitude, 59.9, 1e-9);
  EXPECT_TRUE(Contains(t.Journal, "sentence refused (a line longer than 256 characters)"));
  pty.CloseMaster();
  ASSERT_TRUE(OvWaitFor([&] { return !nav.InputOpen(); }, 5000));
  EXPECT_TRUE(
      Contains(t.Journal, "ERROR|Navigation input \"" + pty.SlavePath() + ":115200\" stopped: "));
}

}  // namespace

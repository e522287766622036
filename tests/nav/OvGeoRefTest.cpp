// Georeferencing: the transceiver from the antenna and the lever arm, fixes through the
// tangent plane, and the reference's freshness rules.

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

#include "nav/OvGeoRef.h"
#include "nav/OvNavFix.h"
#include "nav/OvNavReference.h"
#include "nav/OvNmeaNav.h"

namespace {

TEST(OvGeoRef, AgreesWithGeographicLibsPublishedLocalCartesianValues) {
  // CartConvert's documented example: 33.3°N 44.4°E 6000 m seen from 33°N 44°E 20 m.
  double e = 0, n = 0, d = 0;
  TOvGeoRef::ToLocal({33, 44, 20}, {33.3, 44.4, 6000}, e, n, d);
  EXPECT_NEAR(e, 37288.97, 0.01);
  EXPECT_NEAR(n, 33374.29, 0.01);
  EXPECT_NEAR(d, -5783.64, 0.01);
  const TOvGeoPoint back = TOvGeoRef::Offset({33, 44, 20}, e, n, d);
  EXPECT_NEAR(back.Latitude, 33.3, 1e-9);
  EXPECT_NEAR(back.Longitude, 44.4, 1e-9);
  EXPECT_NEAR(back.Height, 6000, 1e-6);
}

TEST(OvGeoRef, AKnownOffsetAndTheGeodesicDistanceOfOffsets) {
  // 100 m north at 60°N on the WGS84 ellipsoid: 100 m over the meridian's radius of curvature
  // there, 6383453.86 m, is 0.00089757° of latitude.
  const TOvGeoPoint p = TOvGeoRef::Offset({60, 5, 0}, 0, 100, 0);
  EXPECT_NEAR(p.Latitude - 60, 0.00089757, 1e-7);
  EXPECT_NEAR(p.Longitude, 5, 1e-12);
  // Offsets of a few hundred metres measured back along the ellipsoid.
  const GeographicLib::Geodesic& geod = GeographicLib::Geodesic::WGS84();
  const struct {
    double Lat, Lon, East, North, Azimuth;
  } cases[] = {{60, 5, 0, 100, 0},
               {-33.9, 151.2, 300, 0, 90},
               {0, -179.999, 200, -200, 135},
               {78, 15, -250, 0, -90}};
  for (const auto& c : cases) {
    const TOvGeoPoint q = TOvGeoRef::Offset({c.Lat, c.Lon, 0}, c.East, c.North, 0);
    double s12 = 0, azi1 = 0, azi2 = 0;
    geod.Inverse(c.Lat, c.Lon, q.Latitude, q.Longitude, s12, azi1, azi2);
    EXPECT_NEAR(s12, std::hypot(c.East, c.North), 0.001) << c.Lat << " " << c.Lon;
    EXPECT_NEAR(azi1, c.Azimuth, 0.01) << c.Lat << " " << c.Lon;
  }
}

TEST(OvGeoRef, LeverArmTurnsWithTheHeading) {
  const TOvGeoPoint antenna{50, 0, 10};
  const TOvLeverArm lever{10, 2, 3};
  const struct {
    double Heading, East, North;
  } cases[] = {{0, 2, 10}, {90, 10, -2}, {180, -2, -10}, {270, -10, 2}};
  for (const auto& c : cases) {
    const TOvGeoPoint x = TOvGeoRef::Transceiver(antenna, c.Heading, lever);
    double e = 0, n = 0, d = 0;
    TOvGeoRef::ToLocal(antenna, x, e, n, d);
    EXPECT_NEAR(e, c.East, 1e-6) << c.Heading;
    EXPECT_NEAR(n, c.North, 1e-6) << c.Heading;
    EXPECT_NEAR(d, 3, 1e-6) << c.Heading;
  }
}

class OvNavReferenceTest : public ::testing::Test {
 protected:
  TOvNavGnss Gnss() const {
    TOvNavGnss g;
    g.Latitude = 60;
    g.Longitude = 5;
    g.Altitude = 2;
    g.GeoidSep = 40;
    g.Quality = 2;
    g.Satellites = 11;
    return g;
  }
  TOvNavReference fRef;
};

TEST_F(OvNavReferenceTest, StaleValuesAreNeverUsed) {
  fRef.SetLeverArm({5, 0, 0});
  EXPECT_FALSE(fRef.Now(0).Known);
  fRef.SetPosition(Gnss(), 1000);
  EXPECT_FALSE(fRef.Now(1000).Known);  // a lever arm needs a heading
  fRef.SetHeading(90, 1500);
  EXPECT_TRUE(fRef.Now(3000).Known);
  EXPECT_FALSE(fRef.Now(3001).Known);  // the position is over 2 s old
  fRef.SetPosition(Gnss(), 3100);
  EXPECT_TRUE(fRef.Now(3500).Known);
  EXPECT_FALSE(fRef.Now(3501).Known);  // now the heading is
  EXPECT_FALSE(fRef.Now(900).Known);   // a clock that went back is no proof of freshness
  // Without a lever arm no heading is needed.
  fRef.SetLeverArm({});
  EXPECT_TRUE(fRef.Now(5000).Known);
  fRef.Clear();
  EXPECT_FALSE(fRef.Now(3100).Known);
}

TEST_F(OvNavReferenceTest, RmcKeepsTheAltitudeAndSatellitesOfAFreshGga) {
  TOvNavGnss gga = Gnss();
  gga.Full = true;
  TOvNavGnss rmc;
  rmc.Latitude = 60.001;
  rmc.Longitude = 5.001;
  rmc.Quality = 1;
  fRef.SetPosition(gga, 0);
  fRef.SetPosition(rmc, 1000);
  TOvNavFixRef ref = fRef.Now(1000);
  ASSERT_TRUE(ref.Known);
  EXPECT_DOUBLE_EQ(ref.Gnss.Latitude, 60.001);  // the newer position
  EXPECT_DOUBLE_EQ(ref.Gnss.Altitude, 2);       // the GGA's details
  EXPECT_EQ(ref.Gnss.Quality, 2);
  EXPECT_EQ(ref.Gnss.Satellites, 11);
  // Once the GGA is stale an RMC stands alone.
  fRef.SetPosition(rmc, 2001);
  ref = fRef.Now(2001);
  ASSERT_TRUE(ref.Known);
  EXPECT_DOUBLE_EQ(ref.Gnss.Altitude, 0);
  EXPECT_EQ(ref.Gnss.Satellites, 0);
  EXPECT_EQ(ref.Gnss.Quality, 1);
}

TEST_F(OvNavReferenceTest, AhrsYawServesOnlyWhenChosenAndNoExternalHeading) {
  fRef.SetLeverArm({0, 10, 0});
  fRef.SetPosition(Gnss(), 0);
  fRef.SetAhrsYaw(-90, 0);
  double h = 0;
  EXPECT_EQ(fRef.HeadingNow(0, h), EOvHeadingSource::None);
  EXPECT_FALSE(fRef.Now(0).Known);
  fRef.SetUseAhrs(true);
  EXPECT_EQ(fRef.HeadingNow(0, h), EOvHeadingSource::Ahrs);
  EXPECT_DOUBLE_EQ(h, 270);
  EXPECT_TRUE(fRef.Now(0).Known);
  fRef.SetHeading(45, 100);
  EXPECT_EQ(fRef.HeadingNow(100, h), EOvHeadingSource::External);
  EXPECT_DOUBLE_EQ(h, 45);
  EXPECT_EQ(fRef.HeadingNow(2101, h), EOvHeadingSource::None);  // both stale
}

TEST_F(OvNavReferenceTest, FixOutputsAgreeWithTheFixAndNeedAKnownReference) {
  TOvNavTrackPoint point;
  point.TimeMs = 1700000000000 + 123;  // 2023-11-14 22:13:20.123 UTC
  point.Beacon = 3;
  point.East = 30;
  point.North = -40;
  point.Depth = 25;
  const TOvNavFixOutput lost = TOvNavFix::Process(point, fRef.Now(0));
  EXPECT_FALSE(lost.Point.GeoValid);
  EXPECT_TRUE(lost.Gga.empty());
  EXPECT_EQ(lost.Psimssb.substr(0, lost.Psimssb.size() - 5),
            "$PSIMSSB,221320.12,B03,A,,C,N,M,30.00,-40.00,25.00,,N,,");

  fRef.SetLeverArm({0, 0, 4});
  fRef.SetPosition(Gnss(), 0);
  fRef.SetHeading(0, 0);
  const TOvNavFixRef ref = fRef.Now(0);
  ASSERT_TRUE(ref.Known);
  const TOvNavFixOutput out = TOvNavFix::Process(point, ref);
  ASSERT_TRUE(out.Point.GeoValid);
  // The beacon sits 30 m east, 40 m south and 25 m below the transceiver, which is 4 m below
  // the antenna (2 m above the sea).
  double e = 0, n = 0, d = 0;
  TOvGeoRef::ToLocal({60, 5, 42},
                     {out.Point.Latitude, out.Point.Longitude, out.Point.Altitude + 40}, e, n, d);
  EXPECT_NEAR(e, 30, 0.001);
  EXPECT_NEAR(n, -40, 0.001);
  EXPECT_NEAR(d, 29, 0.001);
  TOvNmeaNav nav;
  std::string error;
  ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(out.Gga, nav, error)) << out.Gga;
  EXPECT_NEAR(nav.Position.Latitude, out.Point.Latitude, 1e-7);
  EXPECT_NEAR(nav.Position.Longitude, out.Point.Longitude, 1e-7);
  EXPECT_NEAR(nav.Position.Altitude, 2 - 4 - 25, 0.01);
  EXPECT_EQ(nav.Position.Quality, 2);
  EXPECT_EQ(nav.Position.Satellites, 11);
  EXPECT_NEAR(nav.Position.TimeOfDay, 22 * 3600 + 13 * 60 + 20.12, 0.001);
}

}  // namespace

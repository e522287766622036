// NMEA 0183 sentences: checking and splitting received lines, decoding the vessel's position
// and heading, and the sentences the program sends.

#include <gtest/gtest.h>

#include <string>

#include "nav/OvNmea.h"
#include "nav/OvNmeaFormat.h"
#include "nav/OvNmeaNav.h"

namespace {

// Each row gives a line, whether Parse accepts it, and on failure the exact error text.
struct TParseCase {
  const char* Line;
  bool Ok;
  const char* Error;
};

// The checksum must be two hex digits after '*' in either case, and a trailing CRLF is allowed.
// The rows also show the order of the checks. A line with no '$' reports that first, and a control
// character is reported ahead of its checksum. A correct checksum is still refused when the
// address is not five upper-case characters.
TEST(OvNmea, ParseChecksLinesBeforeSplittingThem) {
  const TParseCase cases[] = {
      {"$GPHDT,123.4,T*31\r\n", true, ""},
      {"$GPHDT,28.5,T*0a", true, ""},  // lower-case digits
      {"$GPHDT,123.4,T*30", false, "wrong checksum"},
      {"$GPHDT,123.5,T*31", false, "wrong checksum"},  // a changed digit
      {"$GPHDT,123.4,T", false, "no checksum"},
      {"$GPHDT,123.4,T*3", false, "no checksum"},
      {"$GPHDT,123.4,T*XY", false, "no checksum"},
      {"GPHDT,123.4,T*3D", false, "no start character"},
      {"", false, "no start character"},
      {"$GP\x01HDT*00", false, "not printable text"},
      {"$GPHD,1*06", false, "bad address"},
      {"$gphdt,1*72", false, "bad address"},
  };
  for (const TParseCase& c : cases) {
    SCOPED_TRACE(c.Line);
    TOvNmeaSentence s;
    std::string error;
    EXPECT_EQ(TOvNmea::Parse(c.Line, s, error), c.Ok);
    // The error text is checked only for refused lines; for accepted ones it is left unchecked.
    if (!c.Ok) {
      EXPECT_EQ(error, c.Error);
    }
  }
  TOvNmeaSentence s;
  std::string error;
  // The address splits into a two-letter talker and a three-letter type. The fields follow it, and
  // the checksum is not one of them.
  ASSERT_TRUE(TOvNmea::Parse("$GPHDT,123.4,T*31", s, error));
  EXPECT_EQ(s.Talker, "GP");
  EXPECT_EQ(s.Type, "HDT");
  EXPECT_EQ(s.Fields, (std::vector<std::string>{"123.4", "T"}));
  // A proprietary sentence keeps its whole address, empty fields included.
  ASSERT_TRUE(TOvNmea::Parse(TOvNmea::Finish("PSIMSSB,,B01,A"), s, error));
  EXPECT_EQ(s.Talker, "");
  EXPECT_EQ(s.Type, "SIMSSB");
  EXPECT_EQ(s.Fields, (std::vector<std::string>{"", "B01", "A"}));
  // A line longer than any device sends is refused, not split.
  EXPECT_FALSE(TOvNmea::Parse(TOvNmea::Finish("GPTXT," + std::string(300, 'A')), s, error));
  EXPECT_EQ(error, "too long");
}

// Each row gives a body, whether DecodeLine succeeds, the kind it must report and, on failure, the
// exact error.
struct TDecodeCase {
  const char* Body;  // without "$" and the checksum
  bool Ok;
  EOvNmeaNavKind Kind;
  const char* Error;
};

// GGA quality 0, 00 and -0 all mean no fix, while -1 is a bad quality. Minutes of 60, a latitude
// of 91 and the hemisphere X are all bad positions. A time of 126519 has 65 minutes and is a bad
// time. A cut-short GGA reads as no fix. RMC needs status A and a mode other than N. HDT must be
// true and at most 360, and the 1e2 notation is refused. VTG and PSIMSSB are accepted with kind
// None because they carry neither a position nor a heading.
TEST(OvNmeaNav, DecodesPositionAndHeadingAndRefusesWhatHoldsNone) {
  const TDecodeCase cases[] = {
      {"GPGGA,123519.50,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true,
       EOvNmeaNavKind::Position, ""},
      {"GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,", false, EOvNmeaNavKind::None,
       "no fix"},
      {"GPGGA,123519,4807.038,N,01131.000,E,00,08,0.9,545.4,M,46.9,M,,", false,
       EOvNmeaNavKind::None, "no fix"},
      {"GPGGA,123519,4807.038,N,01131.000,E,-0,08,0.9,545.4,M,46.9,M,,", false,
       EOvNmeaNavKind::None, "no fix"},
      {"GPGGA,123519,4807.038,N,01131.000,E,-1,08,0.9,545.4,M,46.9,M,,", false,
       EOvNmeaNavKind::None, "bad quality"},
      {"GPGGA,123519,,,,,1,08,0.9,545.4,M,46.9,M,,", false, EOvNmeaNavKind::None, "bad position"},
      {"GPGGA,123519,4860.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, EOvNmeaNavKind::None,
       "bad position"},  // 60 minutes
      {"GPGGA,123519,9100.000,N,01131.000,E,1,08,,,,,,,", false, EOvNmeaNavKind::None,
       "bad position"},
      {"GPGGA,123519,4807.038,X,01131.000,E,1,08,,,,,,,", false, EOvNmeaNavKind::None,
       "bad position"},
      {"GPGGA,126519,4807.038,N,01131.000,E,1,08,,,,,,,", false, EOvNmeaNavKind::None, "bad time"},
      {"GPGGA,123519", false, EOvNmeaNavKind::None, "no fix"},  // cut short
      {"GNRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W,D", true,
       EOvNmeaNavKind::Position, ""},
      {"GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false,
       EOvNmeaNavKind::None, "no fix"},
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,N", false,
       EOvNmeaNavKind::None, "no fix"},
      {"HEHDT,274.07,T", true, EOvNmeaNavKind::Heading, ""},
      {"HEHDT,,T", false, EOvNmeaNavKind::None, "bad heading"},
      {"HEHDT,274.07,M", false, EOvNmeaNavKind::None, "heading not true"},
      {"HEHDT,361,T", false, EOvNmeaNavKind::None, "bad heading"},
      {"HEHDT,1e2,T", false, EOvNmeaNavKind::None, "bad heading"},
      {"INTHS,12.5,A", true, EOvNmeaNavKind::Heading, ""},
      {"INTHS,12.5,V", false, EOvNmeaNavKind::None, "heading not valid"},
      {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", true, EOvNmeaNavKind::None, ""},
      {"PSIMSSB,,B01,A,,C,N,M,1.00,2.00,3.00,,N,,", true, EOvNmeaNavKind::None, ""},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TOvNmeaNav nav;
    std::string error;
    // Finish gives each body a correct checksum, so every failure comes from the sentence's
    // contents.
    EXPECT_EQ(TOvNmeaNavDecoder::DecodeLine(TOvNmea::Finish(c.Body), nav, error), c.Ok);
    // Every refused line leaves kind None, never a partly decoded kind.
    EXPECT_EQ(nav.Kind, c.Kind);
    if (!c.Ok) {
      EXPECT_EQ(error, c.Error);
    }
  }
  TOvNmeaNav nav;
  std::string error;
  ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(TOvNmea::Finish(cases[0].Body), nav, error));
  // Time 123519.50 is 12 h 35 min 19.5 s, or 45319.5 s of the day.
  EXPECT_DOUBLE_EQ(nav.Position.TimeOfDay, 12 * 3600 + 35 * 60 + 19.5);
  // Position fields are degrees followed by minutes: 4807.038 is 48° plus 7.038/60.
  EXPECT_NEAR(nav.Position.Latitude, 48 + 7.038 / 60, 1e-12);
  EXPECT_NEAR(nav.Position.Longitude, 11 + 31.0 / 60, 1e-12);
  EXPECT_EQ(nav.Position.Quality, 1);
  EXPECT_EQ(nav.Position.Satellites, 8);
  EXPECT_DOUBLE_EQ(nav.Position.Altitude, 545.4);
  EXPECT_DOUBLE_EQ(nav.Position.GeoidSep, 46.9);
  // Case 11 is the RMC in S and W, so both values turn negative, and its mode D gives quality 2.
  ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(TOvNmea::Finish(cases[11].Body), nav, error));
  EXPECT_NEAR(nav.Position.Latitude, -(48 + 7.038 / 60), 1e-12);
  EXPECT_NEAR(nav.Position.Longitude, -(11 + 31.0 / 60), 1e-12);
  EXPECT_EQ(nav.Position.Quality, 2);  // differential mode
  // A damaged checksum never reaches the decoder.
  EXPECT_FALSE(TOvNmeaNavDecoder::DecodeLine("$HEHDT,274.07,T*00", nav, error));
  // The object held a position from the decode above, so a refused line must also reset its kind
  // to None.
  EXPECT_EQ(nav.Kind, EOvNmeaNavKind::None);
}

// The arguments are time of day, beacon, east, north and depth. 56.789 s rounds to 56.79, the
// beacon becomes B03, and 30.125 rounds to 30.13. The last five characters are '*', the two
// checksum digits and CRLF.
TEST(OvNmeaFormat, PsimssbCarriesTheTargetsRelativePosition) {
  const std::string line =
      TOvNmeaFormat::Psimssb(12 * 3600 + 34 * 60 + 56.789, 3, 10.004, -20.5, 30.125);
  EXPECT_EQ(line.substr(0, line.size() - 5),
            "$PSIMSSB,123456.79,B03,A,,C,N,M,10.00,-20.50,30.13,,N,,");
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  TOvNmeaSentence s;
  std::string error;
  ASSERT_TRUE(TOvNmea::Parse(line, s, error)) << error;
  // The sentence splits into 14 fields after its address.
  EXPECT_EQ(s.Fields.size(), 14u);
  // Skipping the 9 characters of "$PSIMSSB," shows that time 0 prints as 000000.00 and beacon 15
  // as B15.
  EXPECT_EQ(TOvNmeaFormat::Psimssb(0, 15, 0, 0, 0).substr(9, 19), "000000.00,B15,A,,C,");
}

TEST(OvNmeaFormat, NumbersRoundAndCarryWithoutTheLocale) {
  // The time rounds to hundredths before splitting into hours, minutes and seconds. So 86399.999
  // becomes 86400.00 and wraps to midnight, 3599.996 carries into the next hour, and -1 wraps to
  // the last second of the day.
  EXPECT_EQ(TOvNmeaFormat::Time(86399.999), "000000.00");  // the next day's midnight
  EXPECT_EQ(TOvNmeaFormat::Time(3599.996), "010000.00");
  EXPECT_EQ(TOvNmeaFormat::Time(-1), "235959.00");
  // 59.99999999999° has 59.9999999994 minutes, which rounds to 60.000000 and carries into the
  // degrees. Latitude takes two degree digits and longitude three, each with six minute decimals
  // and the hemisphere after a comma.
  EXPECT_EQ(TOvNmeaFormat::Latitude(59.99999999999), "6000.000000,N");
  EXPECT_EQ(TOvNmeaFormat::Latitude(-0.5), "0030.000000,S");
  EXPECT_EQ(TOvNmeaFormat::Longitude(-179.75), "17945.000000,W");
  EXPECT_EQ(TOvNmeaFormat::Longitude(0), "00000.000000,E");
  // -0.004 rounds to 0.00 with no minus sign, 2.5 rounds up to 3, and a value too large to format
  // gives an empty string.
  EXPECT_EQ(TOvNmeaFormat::Fixed(-0.004, 2), "0.00");
  EXPECT_EQ(TOvNmeaFormat::Fixed(-1.005, 1), "-1.0");
  EXPECT_EQ(TOvNmeaFormat::Fixed(2.5, 0), "3");
  EXPECT_EQ(TOvNmeaFormat::Fixed(1e300, 2), "");
}

TEST(OvNmeaFormat, GgaReadsBackToTheSamePositionWithinAMillimetre) {
  // The rows cover both hemisphere pairs, coordinates within a ten-millionth of a degree of zero,
  // and times at both ends of the day.
  const TOvNavGnss positions[] = {
      {45296.25, 59.123456789, 10.987654321, 12.5, 40.25, 4, 17, 0.8},
      {1, -33.8568, -151.2153, -3.75, -20, 2, 9, 0},
      {86399, 0.0000001, -0.0000001, 0, 0, 1, 0, 0},
  };
  for (const TOvNavGnss& p : positions) {
    TOvNmeaNav nav;
    std::string error;
    const std::string line = TOvNmeaFormat::Gga(p);
    SCOPED_TRACE(line);
    ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(line, nav, error)) << error;
    ASSERT_EQ(nav.Kind, EOvNmeaNavKind::Position);
    // A millionth of a minute is under 2 mm.
    EXPECT_NEAR(nav.Position.Latitude, p.Latitude, 1e-6 / 60 / 2 + 1e-12);
    EXPECT_NEAR(nav.Position.Longitude, p.Longitude, 1e-6 / 60 / 2 + 1e-12);
    // Altitude, geoid separation and time are allowed half a hundredth, the rounding of two
    // decimals.
    EXPECT_NEAR(nav.Position.Altitude, p.Altitude, 0.005);
    EXPECT_NEAR(nav.Position.GeoidSep, p.GeoidSep, 0.005);
    EXPECT_NEAR(nav.Position.TimeOfDay, p.TimeOfDay, 0.005);
    EXPECT_EQ(nav.Position.Quality, p.Quality);
    EXPECT_EQ(nav.Position.Satellites, p.Satellites);
  }
  TOvNmeaNav nav;
  std::string error;
  // 359.996 rounds to two decimals, giving 360.00.
  ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(TOvNmeaFormat::Hdt(359.996), nav, error));
  EXPECT_EQ(nav.Kind, EOvNmeaNavKind::Heading);
  EXPECT_DOUBLE_EQ(nav.Heading, 0);  // 360.00 is north
}

}  // namespace

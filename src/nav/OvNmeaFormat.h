#pragma once
// NMEA 0183 sentences that the program sends: a target's relative position (PSIMSSB), a
// position (GGA) and a true heading (HDT). Every number is written with "." whatever the
// locale, and every sentence ends with its checksum and CR LF.

#include <string>

#include "nav/OvNmeaNav.h"

class TOvNmeaFormat {
 public:
  // "$PSIMSSB,hhmmss.ss,Bnn,A,,C,N,M,x.xx,y.yy,z.zz,,N,,*hh": a target's position relative
  // to the transceiver, Cartesian and north-up, measured; x east, y north, z depth in metres.
  static std::string Psimssb(double timeOfDay, int beaconId, double east, double north,
                             double depth);
  // "$<talker>GGA" of a position; the latitude's and longitude's minutes carry six decimals
  // (a few millimetres).
  static std::string Gga(const TOvNavGnss& position, const std::string& talker = "GP");
  // "$<talker>HDT,h.hh,T".
  static std::string Hdt(double heading, const std::string& talker = "HE");
  // "hhmmss.ss" of UTC seconds since midnight (taken modulo one day).
  static std::string Time(double timeOfDay);
  // A real with 0 to 12 fixed decimals and "." as the separator whatever the C locale (which
  // a GUI program sets from the environment); empty for infinities and not-a-number.
  static std::string Fixed(double value, int decimals);
  // "ddmm.mmmmmm,N" and "dddmm.mmmmmm,E".
  static std::string Latitude(double degrees);
  static std::string Longitude(double degrees);
};

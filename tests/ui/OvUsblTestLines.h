#pragma once
// Received XCVR_FIX and XCVR_USBL lines built from records, as the beacon sends them (for the
// USBL page tests and benchmarks).

#include <cmath>
#include <string>
#include <vector>

#include "../support/TestLines.h"
#include "messages/OvCmdUsbl.h"
#include "messages/OvCmdXcvrFix.h"

// A reading in tenths, as the fix and the report carry most values.
inline int16_t OvUsblTenths(double value) {
  return static_cast<int16_t>(std::lround(value * 10.0));
}

// The XCVR_FIX line of a fix record (groups as its flags say).
inline std::string OvUsblFixLine(const TOvCmdXcvrFix& fix) {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_FIX));
  b.U8(fix.DestId).U8(fix.SrcId).U8(static_cast<uint8_t>(fix.Flags.Bits()));
  b.U8(static_cast<uint8_t>(fix.MsgType));
  b.I16(OvUsblTenths(fix.Attitude.Yaw)).I16(OvUsblTenths(fix.Attitude.Pitch));
  b.I16(OvUsblTenths(fix.Attitude.Roll));
  b.U16(static_cast<uint16_t>(OvUsblTenths(fix.DepthLocal)));
  b.U16(static_cast<uint16_t>(OvUsblTenths(fix.Vos))).I16(OvUsblTenths(fix.Rssi));
  if (fix.Flags.Contains(FIX_RANGE_VALID)) {
    b.U32(fix.RangeCount).I32(static_cast<int32_t>(std::lround(fix.RangeTime * 1e7)));
    b.U16(static_cast<uint16_t>(OvUsblTenths(fix.RangeDist)));
  }
  if (fix.Flags.Contains(FIX_USBL_VALID)) {
    b.U8(static_cast<uint8_t>(fix.UsblRssi.size()));
    for (double r : fix.UsblRssi) b.I16(OvUsblTenths(r));
    b.I16(OvUsblTenths(fix.UsblAngle.Azimuth)).I16(OvUsblTenths(fix.UsblAngle.Elevation));
    b.I16(static_cast<int16_t>(std::lround(fix.UsblFitError * 100)));
  }
  if (fix.Flags.Contains(FIX_POSITION_VALID)) {
    b.I16(OvUsblTenths(fix.Position.X)).I16(OvUsblTenths(fix.Position.Y));
    b.I16(OvUsblTenths(fix.Position.Z));
  }
  return OvTestLine(b);
}

// What an XCVR_USBL report carries.
struct TOvUsblReport {
  TOvCmdXcvrUsblCorrelation Correlation;
  std::vector<float> Baselines;
  double Azimuth = 0.0;
  double Elevation = 0.0;
  float FitError = 0.0f;
};

inline std::string OvUsblReportLine(const TOvUsblReport& r) {
  const TOvCmdXcvrUsblCorrelation& c = r.Correlation;
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_USBL));
  b.F32(c.PeakAmplitude).F32(c.DetectionThreshold).U16(c.FirstCrossingPoint);
  b.F32(c.FirstCrossingMag).U16(c.FirstArrivalPeak);
  b.U16(static_cast<uint16_t>(c.Magnitude.size()));
  for (float m : c.Magnitude) b.F32(m);
  b.U8(static_cast<uint8_t>(c.Channel.size()));
  for (const auto& ch : c.Channel) b.I16(OvUsblTenths(ch.Rssi));
  b.U8(static_cast<uint8_t>(r.Baselines.size()));
  for (float p : r.Baselines) b.F32(p);
  b.I16(OvUsblTenths(r.Azimuth)).I16(OvUsblTenths(r.Elevation)).F32(r.FitError);
  return OvTestLine(b);
}

// One acoustic fix through navigation: located through the tangent plane at the transceiver
// (the transceiver itself from the antenna, the heading and the lever arm) and formatted as
// PSIMSSB and GGA. Budget: 50 µs per fix.

#include <benchmark/benchmark.h>

#include "nav/OvNavFix.h"
#include "nav/OvNavReference.h"
#include "nav/OvNmeaNav.h"

namespace {

TOvNavReference Reference() {
  TOvNavReference ref;
  TOvNavGnss gnss;
  gnss.Latitude = 59.9;
  gnss.Longitude = 10.7;
  gnss.Altitude = 1.5;
  gnss.GeoidSep = 40;
  gnss.Quality = 2;
  gnss.Satellites = 12;
  ref.SetPosition(gnss, 0);
  ref.SetHeading(30, 0);
  ref.SetLeverArm({2, -1, 3});
  return ref;
}

// The whole path of a fix: the reference now (transceiver from antenna and lever arm), then
// the fix located and both sentences made.
void BM_NavFixLocateAndFormat(benchmark::State& state) {
  const TOvNavReference ref = Reference();
  TOvNavTrackPoint point;
  point.TimeMs = 1700000000000;
  point.Beacon = 3;
  point.East = 12.3;
  point.North = -45.6;
  point.Depth = 20;
  for (auto _ : state) {
    const TOvNavFixOutput out = TOvNavFix::Process(point, ref.Now(1));
    benchmark::DoNotOptimize(out.Gga.data());
    point.East += 0.001;
  }
}
BENCHMARK(BM_NavFixLocateAndFormat);

// A fix without a reference: only PSIMSSB.
void BM_NavFixRelativeOnly(benchmark::State& state) {
  const TOvNavFixRef none;
  TOvNavTrackPoint point;
  point.Beacon = 3;
  point.East = 12.3;
  for (auto _ : state) {
    const TOvNavFixOutput out = TOvNavFix::Process(point, none);
    benchmark::DoNotOptimize(out.Psimssb.data());
  }
}
BENCHMARK(BM_NavFixRelativeOnly);

// One received GGA sentence checked and decoded.
void BM_NavDecodeGga(benchmark::State& state) {
  const std::string line =
      "$GPGGA,123519.50,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4C\r\n";
  for (auto _ : state) {
    TOvNmeaNav nav;
    std::string error;
    benchmark::DoNotOptimize(TOvNmeaNavDecoder::DecodeLine(line, nav, error));
  }
}
BENCHMARK(BM_NavDecodeGga);

}  // namespace

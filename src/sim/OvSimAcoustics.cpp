/*
 * Models what the local beacon measures on an acoustic message from a remote beacon, and the USBL
 * diagnostics behind that measurement. OvSimMakeFix turns the beacon's context and the remote's
 * position into a fix. The signal level is always set; range, direction and position are added as
 * OvSimFixFlags selects them for the message type, each with Gaussian noise. OvSimMakeUsblSignal
 * builds a correlation trace and baseline phases that agree with such a fix, and
 * OvSimPutUsblSignal writes them as a flat field sequence. Both draw from the caller's
 * TOvSimRandom, so the order of calls shifts every later draw.
 */
#include "sim/OvSimAcoustics.h"

#include <algorithm>
#include <cmath>

#include "sim/OvSimFields.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Multiply radians by this to get degrees; divide degrees by it to get radians, as the baseline
// code does.
constexpr double kDeg = 180.0 / kPi;
// Samples of a round trip counted at this rate make the raw range count.
constexpr double kRangeCountRate = 16000.0;
// USBL channel levels, dB: the fix's signal strength raised onto the receiver's scale.
constexpr double kChannelLevelOffset = 180.0;
constexpr double kChannelLevelMin = 92.0;
constexpr double kChannelLevelMax = 170.0;

// Folds degrees into (-180, 180]. fmod keeps the sign, so 370 gives 10, -190 stays -190 and then
// becomes 170, and -180 turns into 180.
double Wrap180(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg > 180.0) deg -= 360.0;
  if (deg <= -180.0) deg += 360.0;
  return deg;
}

using TSignal = TOvSimUsblSignal;
using W = EOvSimWire;

// Built once on first call and then shared; these fields go out before the correlation trace, in
// this order.
const TOvSimFieldTable<TSignal>& HeadFields() {
  static const TOvSimFieldTable<TSignal> table = {
      OV_SIM_VALUE(TSignal, "UsblPeakAmplitude", W::F32, 1, r.Correlation.PeakAmplitude),
      OV_SIM_VALUE(TSignal, "UsblDetectionThreshold", W::F32, 1, r.Correlation.DetectionThreshold),
      OV_SIM_VALUE(TSignal, "UsblFirstCrossingPoint", W::U16, 1, r.Correlation.FirstCrossingPoint),
      OV_SIM_VALUE(TSignal, "UsblFirstCrossingMag", W::F32, 1, r.Correlation.FirstCrossingMag),
      OV_SIM_VALUE(TSignal, "UsblFirstArrivalPeak", W::U16, 1, r.Correlation.FirstArrivalPeak),
  };
  return table;
}

const TOvSimFieldTable<TSignal>& TailFields() {
  static const TOvSimFieldTable<TSignal> table = {
      OV_SIM_VALUE(TSignal, "AngleAzimuth", W::I16, 10, r.Angle.Azimuth),
      OV_SIM_VALUE(TSignal, "AngleElevation", W::I16, 10, r.Angle.Elevation),
      OV_SIM_VALUE(TSignal, "AngleFitError", W::F32, 1, r.AngleFitError),
  };
  return table;
}

}  // namespace

// Anything outside 1300 to 1700 m/s falls back to 1500. NaN does too, since both comparisons are
// then false.
double OvSimTravelVos(double vos) {
  return vos >= 1300.0 && vos <= 1700.0 ? vos : 1500.0;
}

// The local beacon sits at X = Y = 0, so only the vertical leg uses its depth: a remote at (30,
// 40) at the same depth is 50 m away.
double OvSimRange(double localDepth, const TCartesian<double>& remote) {
  return std::sqrt(remote.X * remote.X + remote.Y * remote.Y +
                   (remote.Z - localDepth) * (remote.Z - localDepth));
}

bool OvSimIsRequest(EOvCmdAcoMsgType type) {
  return type == EOvCmdAcoMsgType::REQUEST || type == EOvCmdAcoMsgType::REQUEST_USBL ||
         type == EOvCmdAcoMsgType::REQUEST_EXTENDED;
}

// Sets the low bit of the request value, so a request numbered 2 maps to 3.
EOvCmdAcoMsgType OvSimResponseType(EOvCmdAcoMsgType request) {
  return static_cast<EOvCmdAcoMsgType>(static_cast<uint8_t>(request) | 1);
}

// Types not listed, such as a plain request or ONE_WAY, get no groups, so their fix carries only
// the common fields and the signal level.
TOvCmdXcvrFixFlags OvSimFixFlags(EOvCmdAcoMsgType type) {
  using T = EOvCmdAcoMsgType;
  switch (type) {
    case T::RESPONSE:
      return {FIX_RANGE_VALID};
    case T::RESPONSE_USBL:
      return {FIX_RANGE_VALID, FIX_USBL_VALID, FIX_POSITION_VALID};
    case T::RESPONSE_EXTENDED:
      return {FIX_RANGE_VALID, FIX_USBL_VALID, FIX_POSITION_VALID, FIX_POSITION_ENHANCED};
    case T::ONE_WAY_USBL:
    case T::REQUEST_USBL:
    case T::REQUEST_EXTENDED:
      return {FIX_USBL_VALID};
    default:
      return {};
  }
}

TOvCmdXcvrFix OvSimMakeFix(const TOvSimFixContext& ctx, uint8_t srcId, uint8_t destId,
                           EOvCmdAcoMsgType type, const TCartesian<double>& remote,
                           TOvSimRandom& random) {
  TOvCmdXcvrFix fix;
  fix.SrcId = srcId;
  fix.DestId = destId;
  fix.MsgType = type;
  fix.Flags = OvSimFixFlags(type);
  fix.Attitude = ctx.Attitude;
  // The reported depth never goes below zero, while the range below still uses the raw depth.
  fix.DepthLocal = std::max(0.0, ctx.Depth);
  fix.Vos = ctx.Vos;

  const double range = OvSimRange(ctx.Depth, remote);
  const double vos = OvSimTravelVos(ctx.Vos);
  // Spherical spreading plus a small linear loss: at 100 m this is -20 - 40 - 0.2 = -60.2 dB
  // before noise. Ranges under 1 m count as 1 m so the log stays finite.
  fix.Rssi = -20.0 - 20.0 * std::log10(std::max(range, 1.0)) - 0.002 * range + random.Gauss();

  if (fix.Flags.Contains(FIX_RANGE_VALID)) {
    const double measured = range + 0.05 * random.Gauss();
    // One-way time in seconds, while the count covers the round trip: 150 m at 1500 m/s gives 0.1
    // s and 2 × 0.1 × 16000 = 3200 samples.
    fix.RangeTime = measured / vos;
    fix.RangeCount = static_cast<uint32_t>(std::lround(2 * fix.RangeTime * kRangeCountRate));
    fix.RangeDist = measured;
  }
  if (fix.Flags.Contains(FIX_USBL_VALID)) {
    const double horizontal = std::hypot(remote.X, remote.Y);
    // atan2(X, Y) measures the bearing from +Y towards +X; the heading is subtracted below and the
    // result wrapped to (-180, 180].
    const double bearing = std::atan2(remote.X, remote.Y) * kDeg;
    fix.UsblChannels = kOvSimUsblChannels;
    // Each channel's level is reported on the receiver's own dB scale: about 160 for a beacon
    // close by, about 100 at the far end of the range, never outside what a receiver shows.
    for (int i = 0; i < kOvSimUsblChannels; ++i)
      fix.UsblRssi.push_back(std::clamp(kChannelLevelOffset + fix.Rssi + 0.8 * random.Gauss(),
                                        kChannelLevelMin, kChannelLevelMax));
    fix.UsblAngle.Azimuth = Wrap180(bearing - ctx.Heading + 0.3 * random.Gauss());
    // Z grows with depth, so a remote deeper than the local beacon gives a negative elevation.
    fix.UsblAngle.Elevation =
        std::atan2(-(remote.Z - ctx.Depth), horizontal) * kDeg + 0.3 * random.Gauss();
    fix.UsblFitError = 0.2 + std::abs(0.3 * random.Gauss());
  }
  if (fix.Flags.Contains(FIX_POSITION_VALID)) {
    const bool enhanced = fix.Flags.Contains(FIX_POSITION_ENHANCED);
    // Scatter grows with range: at 100 m sigma is 0.5 m, or 0.2 m when enhanced. Depth scatter is
    // half of it.
    const double sigma = (enhanced ? 0.001 : 0.004) * range + 0.1;
    fix.Position = {remote.X + sigma * random.Gauss(), remote.Y + sigma * random.Gauss(),
                    remote.Z + 0.5 * sigma * random.Gauss()};
    // With the filter on, about 3 fixes in 100 are moved by up to 50 m in X and Y and flagged.
    if (ctx.PosFilter && random.Chance(0.03)) {
      // An outlier the position filter rejects.
      fix.Flags.Include(FIX_POSITION_FLTERR);
      fix.Position.X += random.Uniform(-50, 50);
      fix.Position.Y += random.Uniform(-50, 50);
    }
  }
  return fix;
}

TOvSimUsblSignal OvSimMakeUsblSignal(const TOvCmdXcvrFix& fix, int samples, TOvSimRandom& random) {
  TOvSimUsblSignal sig;
  auto& corr = sig.Correlation;
  const int n = std::max(samples, 16);
  // A level of -60 dB gives amplitude 1.0 and -80 gives 0.5, held between 0.3 and 1.5.
  const double amplitude = std::clamp(1.0 + (fix.Rssi + 60.0) / 40.0, 0.3, 1.5);
  const double noise = 0.04;
  // The direct arrival lands near 35% of the trace, jittered by up to n/20 either way. A weaker,
  // wider echo follows n/12 samples later: with 240 samples that is 84 ± 12, with the echo 20
  // samples after.
  const int arrival = static_cast<int>(n * 0.35) + random.Range(-n / 20, n / 20);
  const int echo = arrival + n / 12;
  corr.Magnitude.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double d1 = (i - arrival) / 3.0, d2 = (i - echo) / 4.0;
    // Beyond nine widths a pulse adds under 1e-35, far below what the float sample keeps of
    // the noise under it: skipping it spares most of the exponentials.
    const auto pulse = [](double d) { return std::abs(d) > 9.0 ? 0.0 : std::exp(-d * d); };
    const double m = noise * std::abs(1.0 + 0.5 * random.Gauss()) + amplitude * pulse(d1) +
                     0.45 * amplitude * pulse(d2);
    corr.Magnitude[static_cast<size_t>(i)] = static_cast<float>(m);
  }
  // A quarter of the amplitude, but never under 0.2, five times the noise floor.
  corr.DetectionThreshold = static_cast<float>(std::max(0.25 * amplitude, 5 * noise));
  corr.PeakAmplitude = *std::max_element(corr.Magnitude.begin(), corr.Magnitude.end());
  // Stops at the last sample, so the index stays valid even when nothing crosses.
  int cross = 0;
  while (cross < n - 1 && corr.Magnitude[static_cast<size_t>(cross)] < corr.DetectionThreshold)
    ++cross;
  corr.FirstCrossingPoint = static_cast<uint16_t>(cross);
  corr.FirstCrossingMag = corr.Magnitude[static_cast<size_t>(cross)];
  // Takes the largest of the 12 samples from the crossing onward, so the later echo is not taken
  // for the first arrival.
  int peak = cross;
  for (int i = cross; i < std::min(n, cross + 12); ++i)
    if (corr.Magnitude[static_cast<size_t>(i)] > corr.Magnitude[static_cast<size_t>(peak)])
      peak = i;
  corr.FirstArrivalPeak = static_cast<uint16_t>(peak);
  // One correlation channel per fix channel level; this stays empty when the fix has no USBL
  // group.
  for (double rssi : fix.UsblRssi) corr.Channel.push_back({static_cast<float>(rssi)});

  // Elements on a square half a wavelength apart: the phase of each follows the direction.
  const double az = fix.UsblAngle.Azimuth / kDeg, el = fix.UsblAngle.Elevation / kDeg;
  const double ux = std::cos(el) * std::cos(az), uy = std::cos(el) * std::sin(az);
  // Element 0 is the reference, elements 1 and 2 sit one spacing along x and y, and element 3 sits
  // on the diagonal.
  const double element[kOvSimUsblChannels] = {0.0, 180.0 * ux, 180.0 * uy, 180.0 * (ux + uy)};
  // Each pair is the first element's phase relative to the second's, covering all six pairs of the
  // four elements.
  const int pairs[kOvSimUsblBaselines][2] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}};
  for (const auto& p : pairs) {
    const double phase = Wrap180(element[p[0]] - element[p[1]] + 2.0 * random.Gauss());
    sig.Baseline.push_back({static_cast<float>(phase)});
  }
  sig.Angle = {static_cast<float>(fix.UsblAngle.Azimuth),
               static_cast<float>(fix.UsblAngle.Elevation)};
  sig.AngleFitError = static_cast<float>(fix.UsblFitError);
  return sig;
}

// The order is the wire layout: head fields; a 16-bit count and the float trace; an 8-bit count
// and the channel levels; an 8-bit count and the phases; then the tail fields.
void OvSimPutUsblSignal(TOvSimMsg& msg, const TOvSimUsblSignal& sig) {
  OvSimPutFields(msg, HeadFields(), sig);
  msg.U16(static_cast<uint16_t>(sig.Correlation.Magnitude.size()));
  for (float m : sig.Correlation.Magnitude) msg.Put(W::F32, m);
  msg.U8(static_cast<uint8_t>(sig.Correlation.Channel.size()));
  for (const auto& c : sig.Correlation.Channel) msg.Put(W::I16, c.Rssi, 10);
  msg.U8(static_cast<uint8_t>(sig.Baseline.size()));
  for (const auto& b : sig.Baseline) msg.Put(W::F32, b.PhaseAngle);
  OvSimPutFields(msg, TailFields(), sig);
}

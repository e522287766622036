#include "nav/OvNavReference.h"

#include <cmath>

void TOvNavReference::SetPosition(const TOvNavGnss& position, int64_t nowMs) {
  fPosition = position;
  fPositionAt = nowMs;
  fPositionSeen = true;
  if (position.Full) {
    fGga = position;
    fGgaAt = nowMs;
    fGgaSeen = true;
  } else if (Fresh(fGgaSeen, fGgaAt, nowMs)) {
    // A receiver that sends RMC beside GGA: the RMC position keeps the latest GGA's altitude,
    // quality and satellites while that is fresh, rather than dropping them to zero.
    fPosition.Altitude = fGga.Altitude;
    fPosition.GeoidSep = fGga.GeoidSep;
    fPosition.Quality = fGga.Quality;
    fPosition.Satellites = fGga.Satellites;
    fPosition.Hdop = fGga.Hdop;
  }
}

void TOvNavReference::SetHeading(double heading, int64_t nowMs) {
  if (!std::isfinite(heading)) return;
  fHeading = heading;
  fHeadingAt = nowMs;
  fHeadingSeen = true;
}

void TOvNavReference::SetAhrsYaw(double yaw, int64_t nowMs) {
  if (!std::isfinite(yaw)) return;
  fAhrsYaw = std::fmod(std::fmod(yaw, 360.0) + 360.0, 360.0);
  fAhrsAt = nowMs;
  fAhrsSeen = true;
}

void TOvNavReference::Clear() {
  fPositionSeen = fHeadingSeen = fAhrsSeen = fGgaSeen = false;
}

bool TOvNavReference::PositionFresh(int64_t nowMs) const {
  return Fresh(fPositionSeen, fPositionAt, nowMs);
}

EOvHeadingSource TOvNavReference::HeadingNow(int64_t nowMs, double& heading) const {
  if (Fresh(fHeadingSeen, fHeadingAt, nowMs)) {
    heading = fHeading;
    return EOvHeadingSource::External;
  }
  if (fUseAhrs && Fresh(fAhrsSeen, fAhrsAt, nowMs)) {
    heading = fAhrsYaw;
    return EOvHeadingSource::Ahrs;
  }
  return EOvHeadingSource::None;
}

TOvNavFixRef TOvNavReference::Now(int64_t nowMs) const {
  TOvNavFixRef ref;
  ref.HeadingSource = HeadingNow(nowMs, ref.Heading);
  if (!PositionFresh(nowMs)) return ref;
  // Without a heading the lever arm cannot be turned; a zero lever arm needs none.
  if (ref.HeadingSource == EOvHeadingSource::None && !fLever.IsZero()) return ref;
  ref.Gnss = fPosition;
  const TOvGeoPoint antenna{fPosition.Latitude, fPosition.Longitude,
                            fPosition.Altitude + fPosition.GeoidSep};
  ref.Transceiver = TOvGeoRef::Transceiver(antenna, ref.Heading, fLever);
  ref.Known = true;
  return ref;
}

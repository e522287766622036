#pragma once
// The vessel's reference for georeferencing: the latest GNSS position and heading, each with
// the time it arrived. A value older than kStaleMs is never used. Without an external heading
// the local beacon's own AHRS yaw may serve, when that choice is on.
//
// Times are milliseconds of a monotonic clock, passed in by the caller.

#include <cstdint>

#include "nav/OvGeoRef.h"
#include "nav/OvNmeaNav.h"

enum class EOvHeadingSource { None, External, Ahrs };

// What the reference gives at one moment.
struct TOvNavFixRef {
  bool Known = false;  // a fresh position, and a fresh heading unless the lever arm is zero
  TOvNavGnss Gnss;
  EOvHeadingSource HeadingSource = EOvHeadingSource::None;
  double Heading = 0;
  TOvGeoPoint Transceiver;  // ellipsoidal height
};

class TOvNavReference {
 public:
  static constexpr int64_t kStaleMs = 2000;

  void SetPosition(const TOvNavGnss& position, int64_t nowMs);
  void SetHeading(double heading, int64_t nowMs);
  void SetAhrsYaw(double yaw, int64_t nowMs);
  void SetUseAhrs(bool value) { fUseAhrs = value; }
  bool UseAhrs() const { return fUseAhrs; }
  void SetLeverArm(const TOvLeverArm& value) { fLever = value; }
  const TOvLeverArm& LeverArm() const { return fLever; }
  // Forgets everything received (a new input).
  void Clear();

  bool PositionFresh(int64_t nowMs) const;
  // The heading to use now and where it comes from (None when there is none).
  EOvHeadingSource HeadingNow(int64_t nowMs, double& heading) const;
  // The reference now: the transceiver's position when known.
  TOvNavFixRef Now(int64_t nowMs) const;

 private:
  static bool Fresh(bool seen, int64_t at, int64_t nowMs) {
    return seen && nowMs >= at && nowMs - at <= kStaleMs;
  }

  TOvNavGnss fPosition;
  int64_t fPositionAt = 0;
  bool fPositionSeen = false;
  TOvNavGnss fGga;  // the latest position from a GGA
  int64_t fGgaAt = 0;
  bool fGgaSeen = false;
  double fHeading = 0;
  int64_t fHeadingAt = 0;
  bool fHeadingSeen = false;
  double fAhrsYaw = 0;
  int64_t fAhrsAt = 0;
  bool fAhrsSeen = false;
  bool fUseAhrs = false;
  TOvLeverArm fLever;
};

#pragma once
// Acoustic beacon identifiers. One byte on the wire: 1 to kOvBeaconCount name one beacon, 0
// addresses every beacon at once. The transceiver model, the tracks, the tool's settings and
// every beacon list and grid size themselves from these.

constexpr int kOvBeaconIdAll = 0;
constexpr int kOvBeaconIdFirst = 1;
constexpr int kOvBeaconCount = 15;
constexpr int kOvBeaconIdLast = kOvBeaconCount;

// Whether `id` names one beacon (1 to 15; 0, "all beacons", does not).
constexpr bool OvIsBeaconId(int id) {
  return id >= kOvBeaconIdFirst && id <= kOvBeaconIdLast;
}

#pragma once
// A remote beacon of the virtual beacon's world: where it is (moving along a circle at a few
// metres per second, its depth rising and falling), its supply, temperature and attitude, and
// the data packet it keeps queued for a master that interrogates it.

#include <cstdint>
#include <string>
#include <vector>

#include "util/KvGeometry.h"

class TOvSimRemote {
 public:
  // The path follows from the identifier, so a given beacon moves the same way in every run.
  explicit TOvSimRemote(uint8_t id);

  uint8_t Id() const { return fId; }
  // Position at model time `t` (seconds): X easting and Y northing from the local beacon,
  // Z depth below the surface, metres.
  TCartesian<double> Position(double t) const;
  double Speed() const { return fSpeed; }  // metres per second along the path
  double Supply(double t) const;           // volts
  double Temperature(double t) const;      // degrees Celsius
  TAttitude<double> Attitude(double t) const;

  // The queued packet. When a master takes it the beacon queues a fresh telemetry line.
  const std::vector<uint8_t>& Queue() const { return fQueue; }
  std::vector<uint8_t> TakeQueue(double t);
  // A short telemetry line ("B3 D=26.4m T=13.9C V=11.9"), at most 31 characters.
  std::string Telemetry(double t) const;

  // Data packets this beacon received, newest last (a few are kept).
  const std::vector<std::vector<uint8_t>>& Received() const { return fReceived; }
  void Receive(const std::vector<uint8_t>& data);

 private:
  uint8_t fId;
  TCartesian<double> fCentre{};
  double fRadius, fSpeed, fOmega, fPhase, fDepth, fDepthAmp, fDepthPeriod;
  std::vector<uint8_t> fQueue;
  std::vector<std::vector<uint8_t>> fReceived;
};

#pragma once
// The virtual beacon's vessel: GGA and HDT sentences of a ship moving slowly along a straight
// line, sent as UDP datagrams twice a second, so that the program's navigation has a reference
// without any GNSS. The remote beacons keep their motion relative to the local beacon.

#include <atomic>
#include <cstdint>
#include <string>

#include "nav/OvGeoRef.h"
#include "nav/OvNavEndpoint.h"

struct TOvSimVessel {
  TOvGeoPoint Start{59.9, 10.7, 0};  // degrees; height above mean sea level
  double Heading = 45;               // degrees true, also the direction of travel
  double Speed = 0.5;                // metres per second
};

class TOvSimNmea {
 public:
  static constexpr int kIntervalMs = 500;

  // The sentences at `seconds` after the start, stamped with UTC `utcMs`: GGA then HDT.
  static std::string Sentences(const TOvSimVessel& vessel, double seconds, int64_t utcMs);

  TOvSimNmea(const TOvNavEndpoint& output, const TOvSimVessel& vessel);
  ~TOvSimNmea();
  // Opens the socket and resolves the host; false with a reason.
  bool Open(std::string& error);
  // Sends until `stop` becomes true.
  void Run(const std::atomic<bool>& stop);

 private:
  TOvNavEndpoint fOutput;
  TOvSimVessel fVessel;
  int fSocket = -1;
  std::string fAddress;  // resolved, for sendto
};

#pragma once
// In-memory ports offered under the names "fake:..." while the object lives: every port made
// is kept (the port switch owns it), the last one is the one a test talks to, and a failure
// to open can be set for the ports made from then on.

#include <string>
#include <vector>

#include "core/OvComPortFake.h"

class TOvTestFakePorts {
 public:
  static constexpr const char* kPrefix = "fake:";
  static constexpr const char* kBeacon = "fake:beacon";

  TOvTestFakePorts();
  ~TOvTestFakePorts();
  TOvTestFakePorts(const TOvTestFakePorts&) = delete;
  TOvTestFakePorts& operator=(const TOvTestFakePorts&) = delete;

  // Every port made from now on fails to open with this reason (empty: opens).
  void SetOpenFailure(const std::string& reason) { sOpenFailure = reason; }
  // How many ports have been made (one per open attempt).
  size_t Made() const { return sMade.size(); }
  // The last port made; throws when none has been.
  TOvComPortFake& Last() const;

 private:
  static std::vector<TOvComPortFake*> sMade;
  static std::string sOpenFailure;
};

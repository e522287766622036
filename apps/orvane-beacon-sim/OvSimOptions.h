#pragma once
// Command-line options of orvane-beacon-sim.

#include <string>
#include <vector>

#include "nav/OvNavEndpoint.h"
#include "sim/OvSimBeacon.h"

struct TOvSimOptions {
  TOvSimConfig Config;
  bool Verbose = false;  // log every command to standard error (rejected ones always are)
  bool Help = false;
  // GGA and HDT of a moving vessel to this UDP address (Kind None: not sent).
  TOvNavEndpoint Nmea;
};

// Parses the arguments (without the program name). Returns false with a message in `error`
// for an unknown option or a bad value.
bool OvSimParseOptions(const std::vector<std::string>& args, TOvSimOptions& options,
                       std::string& error);
// The --help text.
std::string OvSimUsage();

#pragma once
// Command-line options of orvane-beacon-sim.

#include <string>
#include <vector>

#include "sim/OvSimBeacon.h"

struct TOvSimOptions {
  TOvSimConfig Config;
  bool Verbose = false;  // log every command to standard error (rejected ones always are)
  bool Help = false;
};

// Parses the arguments (without the program name). Returns false with a message in `error`
// for an unknown option or a bad value.
bool OvSimParseOptions(const std::vector<std::string>& args, TOvSimOptions& options,
                       std::string& error);
// The --help text.
std::string OvSimUsage();

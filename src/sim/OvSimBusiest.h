#pragma once
// The virtual beacon at its busiest, for the soak test and the whole-program benchmark: status
// reports at 25 Hz with every field group, and every transceiver report (diagnostics, USBL
// fixes, USBL signal traces) switched on. The settings go in as the host would send them, so
// the model takes them through its own checks.

#include <memory>

#include "sim/OvSimBeacon.h"

std::shared_ptr<TOvSimBeacon> OvSimBusiestBeacon(const TOvSimConfig& config);

#pragma once
// The program's command-line switches: one table that both the usage text and the check of
// the command line read, so a new switch is one row.

#include <string>
#include <vector>

#include "framework/KvApp.h"

// What a switch's value must be.
enum class EOvSwitchValue {
  None,    // no value expected (a value given is ignored)
  OnOff,   // ON or OFF, any letter case
  Count,   // decimal digits; the switch alone keeps the current figure
  Baud,    // a rate of 110 bits per second or more, in decimal digits
  Text,    // any text that is not empty
  Action,  // asks for an answer instead of a run (usage, version)
};

struct TOvCmdSwitch {
  const char* Name;  // as matched, without regard to case
  EOvSwitchValue Kind;
  const char* ValueName;  // shown in the usage line ("rate"); empty for none
  const char* Help;       // one line
};

// Every switch, in the order of the usage text.
const std::vector<TOvCmdSwitch>& OvCmdSwitches();

// What the command line asks for as a whole.
enum class EOvCmdLineAction { Run, Usage, Version };
EOvCmdLineAction OvCmdLineAction(const TKvAppCmdLineParams& params);

// The usage text: a line on how to call the program, then one line per switch.
std::string OvCmdUsage(const std::string& program);

// One text per parameter that is not a known switch or whose value does not convert, naming
// the parameter as typed; empty when the command line is sound. Such a parameter is ignored.
std::vector<std::string> OvCmdLineProblems(const TKvAppCmdLineParams& params);
// Whether this parameter is a known switch with a usable value (or no switch at all).
bool OvCmdSwitchUsable(const TKvAppCmdLineParam& param);

#pragma once
// The commands orvane-ctl knows: the words that name each, what it does and the options it
// takes. The parser and the help texts read the same table.

#include <string>
#include <vector>

#include "OvCtlOptions.h"

struct TOvCtlCommandDef {
  const char* Name;  // "settings apply"
  EOvCtlCommand Command;
  const char* Usage;                 // the arguments
  const char* Text;                  // what it does
  std::vector<std::string> Options;  // the options it takes
};

// Every command, in the order the help lists them.
const std::vector<TOvCtlCommandDef>& OvCtlCommandDefs();

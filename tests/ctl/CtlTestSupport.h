#pragma once
// Helpers of the orvane-ctl tests: a session run in-process with its output kept.

#include <functional>
#include <string>
#include <vector>

#include "support/TestWait.h"

class TOvCtlSession;

struct TCtlRun {
  int Code = -1;
  std::string Out;
  std::string Err;
};

// Parses `args` and runs the command with the tool settings of `iniFile`; `during` is called
// once the session has started (to act on the port while the command runs).
TCtlRun RunCtl(const std::vector<std::string>& args, const std::string& iniFile,
               const std::function<void(TOvCtlSession&)>& during = nullptr);

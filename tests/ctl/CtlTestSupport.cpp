/*
 * Runs one orvane-ctl command in-process and returns its exit code with everything it printed. It
 * parses the arguments, falls back to the caller's ini file, and starts a session writing to two
 * string streams. It then calls `during` and waits for the session's OnDone callback to deliver
 * the exit code.
 */
#include "CtlTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "OvCtlOptions.h"
#include "OvCtlSession.h"

TCtlRun RunCtl(const std::vector<std::string>& args, const std::string& iniFile,
               const std::function<void(TOvCtlSession&)>& during) {
  TCtlRun run;
  TOvCtlOptions options;
  std::string error;
  // A usage error fails the calling test and returns Code -1 with empty output, so callers never
  // see a session for bad arguments.
  if (!OvCtlParseArgs(args, options, error)) {
    ADD_FAILURE() << "usage error: " << error;
    return run;
  }
  if (options.IniFile.empty()) options.IniFile = iniFile;
  std::ostringstream out;
  std::ostringstream err;
  {
    TOvCtlSession session(options, out, err);
    bool done = false;
    session.OnDone = [&](int code) {
      run.Code = code;
      done = true;
    };
    session.Start();
    if (during) during(session);
    // OnDone sets `done`; if the command never ends, the wait gives up and the run keeps Code -1.
    EXPECT_TRUE(OvWaitFor([&] { return done; }, 30000)) << "the command did not end";
  }
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// The command-line switch table: usage text, what asks for usage or version, and which
// parameters are named as unusable.

#include <gtest/gtest.h>

#include <QString>
#include <sstream>
#include <string>
#include <vector>

#include "core/OvCmdSwitches.h"
#include "framework/KvApp.h"

namespace {

// Parses a whole command line, program name included, through the application's own parser, so
// each test sees the same parameter list the program would get.
TKvAppCmdLineParams Params(const std::string& cmdLine) {
  return TKvApp::GetCmdParams(QString::fromStdString(cmdLine));
}

// The layout checked: the first line starts with "Usage: orvanetools", the second (the syntax
// line) is skipped, and each remaining line matches the switch table entry at the same position.
TEST(OvCmdSwitches, UsageHasOneLinePerSwitch) {
  const std::string usage = OvCmdUsage("orvanetools");
  std::istringstream in(usage);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("Usage: orvanetools", 0), 0u) << line;
  std::getline(in, line);  // the syntax line
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // ASSERT rather than EXPECT, because the loop below indexes the switch table with each line's
  // position and a count mismatch would run past its end.
  ASSERT_EQ(lines.size(), OvCmdSwitches().size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const TOvCmdSwitch& s = OvCmdSwitches()[i];
    // A match at position 2 means every switch line is indented by exactly two characters before
    // "/Name".
    EXPECT_EQ(lines[i].find(std::string("/") + s.Name), 2u) << lines[i];
    EXPECT_NE(lines[i].find(s.Help), std::string::npos) << lines[i];
  }
}

// A help switch anywhere among other switches still asks for usage, as "/PORT=SIM /HELP" shows,
// while a bare word without a switch sign just runs.
TEST(OvCmdSwitches, AsksForUsageOrVersion) {
  const struct {
    const char* cmdLine;
    EOvCmdLineAction action;
  } cases[] = {
      {"orvanetools", EOvCmdLineAction::Run},
      {"orvanetools --help", EOvCmdLineAction::Usage},
      {"orvanetools -h", EOvCmdLineAction::Usage},
      {"orvanetools /?", EOvCmdLineAction::Usage},
      {"orvanetools /PORT=SIM /HELP", EOvCmdLineAction::Usage},
      {"orvanetools --version", EOvCmdLineAction::Version},
      {"orvanetools /E /MIN", EOvCmdLineAction::Run},
      {"orvanetools help", EOvCmdLineAction::Run},  // not a switch
  };
  for (const auto& c : cases) EXPECT_EQ(OvCmdLineAction(Params(c.cmdLine)), c.action) << c.cmdLine;
}

// Problems are expected in the order the parameters were typed. The first case mixes every known
// switch with a valid value and Qt's "-platform offscreen", and yields none.
TEST(OvCmdSwitches, NamesUnknownSwitchesAndValuesThatDoNotConvert) {
  const struct {
    const char* cmdLine;
    std::vector<std::string> named;  // each problem names its parameter as typed
  } cases[] = {
      {"orvanetools /PORT=/dev/ttyUSB0 /BAUD=19200 /E -min /LOG=off /LOGAUTOSAVE=0 "
       "/LOGENTRIES=500 /RECORD=x.orvcap -platform offscreen",
       {}},
      {"orvanetools /LOGAUTOSAVE /LOGENTRIES", {}},  // alone: keep the current figure
      {"orvanetools /BAUD=abc", {"/BAUD=abc"}},
      {"orvanetools /BAUD=0", {"/BAUD=0"}},
      {"orvanetools /BAUD=-9600 /BAUD=9600.5", {"/BAUD=-9600", "/BAUD=9600.5"}},
      {"orvanetools /LOGENTRIES=e-5", {"/LOGENTRIES=e-5"}},
      {"orvanetools /LOGAUTOSAVE=-3", {"/LOGAUTOSAVE=-3"}},
      {"orvanetools /LOG=maybe /PORT= /RECORD", {"/LOG=maybe", "/PORT=", "/RECORD"}},
      {"orvanetools /X --bogus", {"/X", "--bogus"}},
  };
  for (const auto& c : cases) {
    const TKvAppCmdLineParams params = Params(c.cmdLine);
    const std::vector<std::string> problems = OvCmdLineProblems(params);
    ASSERT_EQ(problems.size(), c.named.size()) << c.cmdLine;
    for (size_t i = 0; i < problems.size(); ++i) {
      // Each problem must quote its parameter with its value, e.g. "\"/BAUD=abc\"", so a line with
      // two bad /BAUD values yields two separate problems.
      EXPECT_NE(problems[i].find("\"" + c.named[i] + "\""), std::string::npos) << problems[i];
    }
    int unusable = 0;
    for (const TKvAppCmdLineParam& p : params) unusable += OvCmdSwitchUsable(p) ? 0 : 1;
    // Qt's own switches are passed over, not used.
    EXPECT_GE(unusable, static_cast<int>(c.named.size())) << c.cmdLine;
  }
}

}  // namespace

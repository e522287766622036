// The receive path under damaged traffic: the virtual beacon adds noise, changes digits, cuts
// lines short and drops them at high rates for minutes of stepped time. Every damaged line must
// cost exactly one journal error, nothing may be dispatched from a damaged line, and every
// clean line around them must still be decoded and dispatched, in order.

#include <gtest/gtest.h>

#include "JournalRecorder.h"
#include "SimTraffic.h"

namespace {

struct TFaultCase {
  const char* Name;
  TOvSimFaultRates Rates;
};

class LineFaults : public ::testing::TestWithParam<TFaultCase> {};

}  // namespace

TEST_P(LineFaults, EachDamagedLineCostsOneErrorAndNothingElse) {
  const TFaultCase& c = GetParam();
  TSimTraffic traffic(TSimTraffic::Busy(23, c.Rates));
  std::vector<std::string> clean;  // the lines sent intact, without CR LF
  uint64_t damaged = 0;
  traffic.Sim.OnLine = [&](const std::string& line, EOvSimFault fault) {
    if (fault == EOvSimFault::None)
      clean.push_back(line.substr(0, line.find_first_of("\r\n")));
    else if (fault != EOvSimFault::Drop)
      ++damaged;
  };
  const TOvSimFaults& faults = traffic.Sim.Faults();
  auto damagedSoFar = [&faults] {
    return faults.Count(EOvSimFault::Corrupt) + faults.Count(EOvSimFault::Truncate);
  };
  const uint64_t setUp = damagedSoFar();  // the reply to the set-up may have been damaged too
  TJournalRecorder rec;
  for (int minute = 0; minute < 5; ++minute) rec.Feed(traffic.Run(60 * 1000));

  EXPECT_EQ(damaged, damagedSoFar() - setUp);
  // Each fault of the case happened often.
  EXPECT_EQ(c.Rates.Corrupt > 0, faults.Count(EOvSimFault::Corrupt) > 100u);
  EXPECT_EQ(c.Rates.Truncate > 0, faults.Count(EOvSimFault::Truncate) > 100u);
  EXPECT_EQ(c.Rates.Drop > 0, faults.Count(EOvSimFault::Drop) > 100u);
  EXPECT_EQ(c.Rates.Noise > 0, faults.NoiseCount() > 100u);

  EXPECT_EQ(rec.Errors, damaged);
  EXPECT_EQ(rec.Entries.size(), clean.size() + damaged);
  // Exactly the clean lines reach the handlers, in the order sent: the decoder kept working
  // after every damaged line.
  ASSERT_EQ(rec.DispatchedLines.size(), clean.size());
  for (size_t i = 0; i < clean.size(); ++i) ASSERT_EQ(rec.DispatchedLines[i], clean[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, LineFaults,
    ::testing::Values(TFaultCase{"Noise", {0.5, 0, 0, 0}}, TFaultCase{"Corrupt", {0, 0.3, 0, 0}},
                      TFaultCase{"Truncate", {0, 0, 0.3, 0}}, TFaultCase{"Drop", {0, 0, 0, 0.3}},
                      TFaultCase{"All", {0.3, 0.2, 0.2, 0.2}}),
    [](const ::testing::TestParamInfo<TFaultCase>& info) { return std::string(info.param.Name); });

// Captured streams decode into the same journal entries however the serial port splits them:
// whole, one character at a time, or in random chunks of 1 to 4096 characters.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "JournalRecorder.h"
#include "SimTraffic.h"

namespace {

std::vector<TOvJournalText> Decode(const std::string& stream, size_t minChunk, size_t maxChunk,
                                   uint64_t seed = 1) {
  TJournalRecorder rec;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<size_t> length(minChunk, maxChunk);
  for (size_t pos = 0; pos < stream.size();) {
    const size_t n = std::min(length(random), stream.size() - pos);
    rec.Proc.DecodeChars(stream.data() + pos, n);
    pos += n;
  }
  return std::move(rec.Entries);
}

void ExpectSplitInvariant(const std::string& stream, const std::string& what) {
  const std::vector<TOvJournalText> whole = Decode(stream, stream.size(), stream.size());
  ASSERT_FALSE(whole.empty()) << what;
  EXPECT_TRUE(Decode(stream, 1, 1) == whole) << what << ": one character at a time";
  for (uint64_t seed : {1u, 2u, 3u})
    EXPECT_TRUE(Decode(stream, 1, 4096, seed) == whole) << what << ": random chunks, seed " << seed;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SplitInput, EveryCaptureInTheTestData) {
  size_t captures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(OV_TEST_DATA_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    ++captures;
    ExpectSplitInvariant(ReadFile(entry.path()), entry.path().filename().string());
  }
  EXPECT_GE(captures, 2u);
}

TEST(SplitInput, AnHourOfTheVirtualBeaconsTraffic) {
  TSimTraffic traffic(TSimTraffic::Busy(11));
  const std::string stream = traffic.Run(3600 * 1000);
  const std::vector<TOvJournalText> whole = Decode(stream, stream.size(), stream.size());
  // Status reports at 5 Hz alone make 18000 entries; clean traffic has no error among them.
  ASSERT_GE(whole.size(), 18000u);
  for (const TOvJournalText& entry : whole) ASSERT_EQ(entry.Type, JRNL_RX) << entry.Lines[0];
  ExpectSplitInvariant(stream, "an hour of traffic");
}

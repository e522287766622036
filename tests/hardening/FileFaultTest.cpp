// Files under faults: a write that fails at any step, or goes where nothing can be written,
// gives a clear error and leaves the previous file byte-identical; a huge or random file is
// refused or read quickly and in bounded memory, with the defaults in place.

#include <gtest/gtest.h>

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

#include "HardeningFiles.h"
#include "framework/KvAppLog.h"
#include "messages/OvCmdSettings.h"
#include "util/KvFileIo.h"
#include "util/KvIniFile.h"

namespace fs = std::filesystem;

namespace {

// Installs a write fault hook for the lifetime of the object.
class TWriteFault {
 public:
  explicit TWriteFault(TKvWriteFaultHook hook) { KvSetWriteFaultHook(std::move(hook)); }
  ~TWriteFault() { KvSetWriteFaultHook(nullptr); }
};

class FileWrite : public ::testing::TestWithParam<TFileWriter> {};

const TKvWriteStage kStages[] = {TKvWriteStage::CreateTemp, TKvWriteStage::Write,
                                 TKvWriteStage::Sync, TKvWriteStage::Close, TKvWriteStage::Rename};

}  // namespace

TEST_P(FileWrite, AFailingStepKeepsThePreviousFile) {
  const TFileWriter& writer = GetParam();
  TTestTempDir dir;
  const std::string path = dir.Path("file.ini");
  std::string error;
  ASSERT_TRUE(writer.Write(path, 1, error)) << error;
  const std::string before = ReadWhole(path);
  ASSERT_FALSE(before.empty());

  for (TKvWriteStage stage : kStages) {
    for (int code : {ENOSPC, EIO}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(stage)) + "/" + std::to_string(code));
      {
        TWriteFault fault([stage, code](TKvWriteStage s) { return s == stage ? code : 0; });
        EXPECT_FALSE(writer.Write(path, 2, error));
      }
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(std::strerror(code)), std::string::npos) << error;
      EXPECT_EQ(ReadWhole(path), before);
      EXPECT_EQ(dir.List(), std::vector<std::string>{"file.ini"});  // no temporary file left
    }
  }
  // Without the fault the same write goes through.
  EXPECT_TRUE(writer.Write(path, 2, error)) << error;
  EXPECT_NE(ReadWhole(path), before);
}

TEST_P(FileWrite, AFolderThatCannotBeWrittenGivesAClearError) {
  const TFileWriter& writer = GetParam();
  TTestTempDir dir;
  std::ofstream(dir.Path("plain")) << "a file where a folder should be";
  // A file in place of the folder, and a folder even root cannot create files in.
  for (const std::string& path :
       {dir.Path("plain") + "/file.ini", std::string("/proc/self/ov_hardening/file.ini"),
        std::string("/proc/file.ini")}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(writer.Write(path, 1, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(ReadWhole(dir.Path("plain")), "a file where a folder should be");
}

INSTANTIATE_TEST_SUITE_P(Hardening, FileWrite, ::testing::ValuesIn(FileWriters()),
                         [](const ::testing::TestParamInfo<TFileWriter>& info) {
                           return std::string(info.param.Name);
                         });

namespace {

// Processor time of this process: the machine is shared, and waiting for a core is no cost of
// the code measured.
std::chrono::duration<double> CpuTime() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::chrono::duration<double>(ts.tv_sec + ts.tv_nsec * 1e-9);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow the code several times, and pad and quarantine its memory.
constexpr double kSanitizerTime = 5;
constexpr uint64_t kSanitizerMemory = 3;
#else
constexpr double kSanitizerTime = 1;
constexpr uint64_t kSanitizerMemory = 1;
#endif

// Runs `read` and checks it took under a second of processor time and little memory beyond
// `allowance`.
template <class F>
void ExpectQuickAndSmall(F read, uint64_t allowance) {
  ResetPeakMemory();
  const uint64_t start = CurrentMemory();
  const auto t0 = CpuTime();
  read();
  const double seconds = (CpuTime() - t0).count();
  EXPECT_LT(seconds, 1.0 * kSanitizerTime);
  const uint64_t peak = PeakMemory();
  if (start > 0 && peak > 0) {
    EXPECT_LT(peak - std::min(peak, start), allowance * kSanitizerMemory);
  }
}

constexpr uint64_t kMiB = 1024u * 1024u;

}  // namespace

TEST(HugeFiles, AnIniOrSettingsFileOfHundredsOfMegabytesIsRefused) {
  TTestTempDir dir;
  const std::string path = dir.Path("huge.ini");
  std::ofstream(path) << "[BeaconSettings]\nXcvrBeaconId=9\n";
  fs::resize_file(path, 400 * kMiB);  // sparse: no disk space used

  ExpectQuickAndSmall(
      [&] {
        TKvIniFile ini(path);
        EXPECT_FALSE(ini.Loaded());
        EXPECT_NE(ini.LastError().find(path), std::string::npos) << ini.LastError();
        EXPECT_EQ(ini.ReadInteger("BeaconSettings", "XcvrBeaconId", 1), 1);
        // A file that could not be read is never overwritten.
        ini.WriteString("BeaconSettings", "XcvrBeaconId", "2");
        EXPECT_FALSE(ini.Save());
      },
      8 * kMiB);
  ExpectQuickAndSmall(
      [&] {
        TOvCmdSettings settings;
        EXPECT_FALSE(settings.FromIniFile(path));
        EXPECT_TRUE(settings == TOvCmdSettings());
        std::string error;
        EXPECT_FALSE(settings.ToIniFile(path, std::string(), &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
      },
      8 * kMiB);
  EXPECT_EQ(fs::file_size(path), 400 * kMiB);
}

TEST(HugeFiles, RandomBytesReadQuicklyWithDefaults) {
  TTestTempDir dir;
  // The record of a file without any of its keys.
  TOvCmdSettings defaults;
  defaults.FromIniFile(TKvIniFile(dir.Path("missing.ini")));
  std::mt19937 random(5);
  for (size_t size : {size_t{4096}, size_t{1 * kMiB}, size_t{15 * kMiB}}) {
    SCOPED_TRACE(size);
    const std::string path = dir.Path("random.ini");
    {
      std::string data(size, '\0');
      for (char& ch : data) ch = static_cast<char>(random());
      std::ofstream(path, std::ios::binary) << data;
    }
    TOvCmdSettings settings;
    settings.XcvrBeaconId = 9;  // not the default: the read must replace it
    ExpectQuickAndSmall(
        [&] {
          TKvIniFile ini(path);
          EXPECT_TRUE(ini.Loaded()) << ini.LastError();
          EXPECT_TRUE(settings.FromIniFile(ini));
        },
        // The memory copy holds the lines: allow a few times the file's size.
        6 * size + 8 * kMiB);
    EXPECT_TRUE(settings == defaults);
  }
}

// A value beyond a field's range is as malformed as one that does not convert: the key's
// default is used, so the record never holds an infinite angle and reads back as written.
TEST(SettingsFileValues, OutOfRangeRealsGiveTheDefault) {
  TTestTempDir dir;
  const std::string path = dir.Path("range.beacon");
  std::ofstream(path) << "[BeaconSettings]\nAhrsOffsetYaw=1e40\nXcvrAttitudePitch=-1e39\n"
                         "AhrsCalMagSoftX=3.5e38\nEnvVos=1e40\nAhrsOffsetRoll=12.5\n";
  TOvCmdSettings settings;
  ASSERT_TRUE(settings.FromIniFile(path));
  EXPECT_EQ(settings.AhrsOffset.Yaw, 0.0f);
  EXPECT_EQ(settings.XcvrAttitude.Pitch, 0.0f);
  EXPECT_EQ(settings.AhrsCal.Mag.Soft0, 1.0f);
  EXPECT_EQ(settings.EnvVos, 1e40);  // a double holds it
  EXPECT_EQ(settings.AhrsOffset.Roll, 12.5f);

  const std::string copy = dir.Path("copy.beacon");
  ASSERT_TRUE(settings.ToIniFile(copy));
  TOvCmdSettings again;
  ASSERT_TRUE(again.FromIniFile(copy));
  EXPECT_TRUE(again == settings);
}

// A log of hundreds of megabytes (its start a hole of zeros) is read from its newest part only:
// quickly, in bounded memory, and the numbering continues after its last entry.
TEST(HugeFiles, AHugeLogIsReadFromItsNewestPart) {
  TTestTempDir dir;
  const std::string path = dir.Path("huge.log");
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(400 * kMiB));
    out << "\r\n41,2026-01-02 03:04:05.006,INFO,\"last but one\"\r\n"
           "42,2026-01-02 03:04:05.007,ERROR,\"last\"\r\n";
  }
  ExpectQuickAndSmall(
      [&] {
        TKvAppLog log(QStringLiteral("Hardening"), QString::fromStdString(path));
        EXPECT_EQ(log.MsgLastId() > 42, true);
        bool found = false;
        for (const QString& line : log.Lines()) found = found || line.endsWith("\"last\"");
        EXPECT_TRUE(found);
        log.SetEnabled(false);
      },
      // The newest part read (32 MiB) and its copy as text.
      static_cast<uint64_t>(TKvAppLog::kMaxLoadBytes) * 4 + 16 * kMiB);
}

// The tool's settings file when it is huge or random bytes: loading is quick, the defaults
// apply, and a huge file that could not be read is reported in the log and never overwritten.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "HardeningFiles.h"
#include "core/OvSettings.h"
#include "framework/KvAppLog.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMiB = 1024u * 1024u;

// The global application log, on a scratch file, for the lifetime of the object.
class TScratchLog {
 public:
  explicit TScratchLog(const std::string& path)
      : fLog(std::make_unique<TKvAppLog>(QStringLiteral("Hardening"),
                                         QString::fromStdString(path))) {
    fLog->SetEnabled(false);
    AppLog = fLog.get();
  }
  ~TScratchLog() { AppLog = nullptr; }
  // Whether a line of the log holds `text`.
  bool Holds(const QString& text) const {
    for (const QString& line : fLog->Lines())
      if (line.contains(text)) return true;
    return false;
  }

 private:
  std::unique_ptr<TKvAppLog> fLog;
};

// Settings that differ from the defaults, loaded from `path`.
std::unique_ptr<TOvSettings> LoadedOverChanges(const std::string& path) {
  auto settings = std::make_unique<TOvSettings>("Orvane Tools", QString::fromStdString(path));
  settings->SetAttitudeHistory(1234);
  settings->SetTerminalHistory(777);
  settings->SetBeaconEnabled(3, false);
  settings->Load();
  return settings;
}

void ExpectDefaults(const TOvSettings& settings) {
  EXPECT_EQ(settings.AttitudeHistory(), 600);
  EXPECT_EQ(settings.TerminalHistory(), 100);
  EXPECT_TRUE(settings.BeaconEnabled(3));
}

}  // namespace

TEST(AppSettingsFile, AHugeFileIsReportedUsedAsDefaultsAndNeverOverwritten) {
  TTestTempDir dir;
  TScratchLog log(dir.Path("tool.log"));
  const std::string path = dir.Path("tool.ini");
  std::ofstream(path) << "[Application]\nAttitudeHistory=900\n";
  fs::resize_file(path, 400 * kMiB);  // sparse: no disk space used

  auto settings = LoadedOverChanges(path);
  ExpectDefaults(*settings);
  EXPECT_TRUE(log.Holds("An error occured while loading the application settings."));
  EXPECT_TRUE(log.Holds(QString::fromStdString(path)));

  EXPECT_FALSE(settings->Save());
  EXPECT_TRUE(log.Holds("An error occured while saving the application settings."));
  EXPECT_EQ(fs::file_size(path), 400 * kMiB);
  for (const std::string& name : dir.List())  // no temporary file left
    EXPECT_TRUE(name == "tool.ini" || name == "tool.log") << name;
}

TEST(AppSettingsFile, RandomBytesGiveTheDefaults) {
  TTestTempDir dir;
  TScratchLog log(dir.Path("tool.log"));
  const std::string path = dir.Path("tool.ini");
  std::mt19937 random(11);
  std::string data(2 * kMiB, '\0');
  for (char& ch : data) ch = static_cast<char>(random());
  std::ofstream(path, std::ios::binary) << data;

  auto settings = LoadedOverChanges(path);
  ExpectDefaults(*settings);
  // The file can be read, so saving replaces it with a well-formed one.
  EXPECT_TRUE(settings->Save());
  EXPECT_EQ(LoadedOverChanges(path)->AttitudeHistory(), 600);
}

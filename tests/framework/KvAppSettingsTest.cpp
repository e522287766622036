/*
 * Checks the application settings store through TTestSettings. It overrides every Do hook, sets
 * every On event and adds a Custom section of its own. Defaults, Load, Save, Store and Validate
 * can then be compared by the order of the hooks they run. TFakeWindow implements the window
 * interface with plain fields and records what WindowApply sets on it. Each test gets a fresh
 * temporary folder with an INI path, and a log attached as AppLog whose lines are captured as
 * "TYPE message". Cases cover window records on load and save, fitting windows onto the desktop,
 * nested validation, and failures that must fall back to defaults or keep the old file.
 */
#include "framework/KvAppSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/KvAppLog.h"
#include "support/TestTempDir.h"
#include "util/KvFileIo.h"

namespace {

// Reads the whole file as bytes so exact contents can be compared; a missing file gives an empty
// string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next line reads it.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A window of the test: records what the settings store does to it.
class TFakeWindow : public TKvAppWindow {
 public:
  // Save writes this as Left=100, Top=50, Width=800, Height=600, since QRect takes x, y, width and
  // height.
  QRect normal{100, 50, 800, 600};
  TKvWindowState state = TKvWindowState::Normal;
  // WindowApply falls back to this size when a record holds no usable width or height.
  QSize size{640, 480};
  QRect desktop{0, 0, 1920, 1080};
  bool centred = false;
  // Set only by SetNormalRect, so a test can tell whether any rectangle was applied.
  bool placed = false;

  QRect NormalRect() const override { return normal; }
  TKvWindowState State() const override { return state; }
  QSize Size() const override { return size; }
  QRect DesktopRect() const override { return desktop; }
  void SetNormalRect(const QRect& rect) override {
    normal = rect;
    placed = true;
  }
  void SetState(TKvWindowState s) override { state = s; }
  void Centre() override { centred = true; }
};

// A descendant with a section of its own; every hook and event is traced.
class TTestSettings : public TKvAppSettings {
 public:
  std::vector<std::string> trace;
  QString extra = "default";
  bool loadResult = true;
  bool throwInLoad = false;
  bool throwInSave = false;

  // Every event appends its name to trace, so the order of Do hooks and On events is compared as
  // one list.
  explicit TTestSettings(const std::string& ini)
      : TKvAppSettings("Orvane Tools", QString::fromStdString(ini)) {
    SetOnDefaults([this](QObject*) { trace.push_back("OnDefaults"); });
    SetOnLoad([this](QObject*, TKvIniFile&, bool&) { trace.push_back("OnLoad"); });
    SetOnSave([this](QObject*, TKvIniFile&, bool&) { trace.push_back("OnSave"); });
    SetOnStore([this](QObject*) { trace.push_back("OnStore"); });
    SetOnValidate([this](QObject*) { trace.push_back("OnValidate"); });
  }

 protected:
  void DoDefaults() override {
    TKvAppSettings::DoDefaults();
    extra = "default";
    trace.push_back("DoDefaults");
  }
  // The base reads the framework keys before the throw, so the throwing case shows values already
  // read being replaced by defaults.
  bool DoLoad(TKvIniFile& ini) override {
    const bool ok = TKvAppSettings::DoLoad(ini);
    trace.push_back("DoLoad");
    if (throwInLoad) throw std::runtime_error("bad value");
    extra = QString::fromStdString(ini.ReadString("Custom", "Extra", "default"));
    return ok && loadResult;
  }
  // Extra is written before the throw, so the throwing case shows keys already written never
  // reaching the file.
  bool DoSave(TKvIniFile& ini) override {
    const bool ok = TKvAppSettings::DoSave(ini);
    trace.push_back("DoSave");
    ini.WriteString("Custom", "Extra", extra.toStdString());
    if (throwInSave) throw std::runtime_error("cannot convert");
    return ok;
  }
  void DoStore() override { trace.push_back("DoStore"); }
  void DoValidate() override { trace.push_back("DoValidate"); }
};

using TTrace = std::vector<std::string>;

// A settings object over an INI file in a fresh folder, with the application log attached.
class KvAppSettings : public ::testing::Test {
 protected:
  TTestTempDir dir;
  std::string ini = dir.Path("app.ini");
  QStringList logLines;
  std::unique_ptr<TKvAppLog> log;
  std::unique_ptr<TTestSettings> s;

  // The settings log through the global AppLog.
  void SetUp() override {
    TKvApp::SetCmdLine("prog");
    log = std::make_unique<TKvAppLog>("Test", QString::fromStdString(dir.Path("app.log")));
    log->SetOnAdd([this](const TKvAppLogAddParams& p) { logLines << p.MsgTypeStr + " " + p.Msg; });
    AppLog = log.get();
    s = std::make_unique<TTestSettings>(ini);
  }
  // The OnAdd callback captures this, so it and AppLog are cleared before the fixture's members
  // are destroyed.
  void TearDown() override {
    AppLog = nullptr;
    log->SetOnAdd(nullptr);
    TKvApp::ResetCmdLine();
  }
  // Loads `content` into a fresh settings object.
  void LoadFrom(const std::string& content) {
    // A new settings object per call, so nothing loaded earlier carries over.
    Spit(ini, content);
    s = std::make_unique<TTestSettings>(ini);
    ASSERT_TRUE(s->Load());
  }
};

TEST_F(KvAppSettings, Snapshot) {
  EXPECT_EQ(s->AppTitle(), "Orvane Tools");
  // The name of the test program itself. With the command line set to "prog" in SetUp, AppParams
  // holds one entry.
  EXPECT_EQ(s->AppNameExe(), "ov_test_framework");
  EXPECT_EQ(s->AppPathExe(), TKvApp::GetAppExePath());
  EXPECT_EQ(s->AppPathUser(), TKvApp::GetUserPath());
  EXPECT_EQ(s->AppParams().size(), 1);
  EXPECT_EQ(s->AppInfo().ProductName, OV_PRODUCT_NAME);
  EXPECT_TRUE(s->AppStarted().isValid());
  EXPECT_EQ(s->IniFilename(), QString::fromStdString(ini));
  // Without a name the file sits next to the program and is named after it.
  EXPECT_EQ(TKvAppSettings("T").IniFilename(), TKvApp::GetAppExePath() + "ov_test_framework.ini");
  // Window records live in sections named by index in this form, and the backslash is part of the
  // name.
  EXPECT_EQ(TKvAppSettings::WindowSection(0), "Application\\Window(0)");
}

TEST_F(KvAppSettings, DefaultsOrder) {
  s->Defaults();
  EXPECT_EQ(s->trace, (TTrace{"DoDefaults", "OnDefaults", "DoValidate", "OnValidate"}));
  EXPECT_EQ(s->UserName(), "Unknown");
  EXPECT_EQ(logLines.back(), "INFO Applying default application settings.");
}

TEST_F(KvAppSettings, LoadWithoutFile) {
  // A missing file is not an error: Load succeeds with default values and creates no file.
  EXPECT_TRUE(s->Load());
  EXPECT_EQ(s->trace, (TTrace{"DoLoad", "OnLoad", "DoValidate", "OnValidate"}));
  EXPECT_EQ(s->UserName(), "Unknown");
  EXPECT_TRUE(s->UserCompany().isEmpty());
  EXPECT_TRUE(s->AppWindows().isEmpty());
  EXPECT_EQ(s->ValidateLock(), 0);
  EXPECT_EQ(logLines.back(),
            "INFO Loading application settings from '" + QString::fromStdString(ini) + "'.");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(ini)));
}

TEST_F(KvAppSettings, LoadsFrameworkSection) {
  // Section and key names match without regard to case ("application", "username"), while window
  // Ids are stored upper-cased, so "Main" is found as "MAIN".
  LoadFrom(
      "[application]\nusername=Jane\nUserCompany=Orvane Marine\nWindows=1\n"
      "[Application\\Window(0)]\nId=Main\nValid=1\nTop=10\nLeft=20\nWidth=300\nHeight=200\n"
      "State=2\n[Custom]\nExtra=mine\n");
  EXPECT_EQ(s->UserName(), "Jane");
  EXPECT_EQ(s->UserCompany(), "Orvane Marine");
  EXPECT_EQ(s->extra, "mine");
  ASSERT_EQ(s->AppWindows().size(), 1);
  const TKvAppWindowInfo w = s->AppWindows().value("MAIN");
  EXPECT_EQ(w.Id, "MAIN");
  EXPECT_TRUE(w.Valid);
  EXPECT_EQ(w.Top, 10);
  EXPECT_EQ(w.Left, 20);
  EXPECT_EQ(w.Width, 300);
  EXPECT_EQ(w.Height, 200);
  EXPECT_EQ(w.State, 2);
}

TEST_F(KvAppSettings, WindowSectionsOnLoad) {
  // Each case lists the records expected as Id and Left. Only sections indexed below the Windows
  // count are read. Missing sections, empty Ids and a negative count give no record. The higher
  // index wins for the same upper-cased Id, whatever the order in the file. A count of 2000000000
  // still finds index 1999999999. An index counts only in plain decimal, though the section name
  // ignores case. An absent Left reads as 0.
  const struct {
    const char* name;
    std::string file;
    std::vector<std::pair<const char*, int>> windows;  // Id and Left of each record
  } cases[] = {
      {"section 1 missing",
       "[Application]\nWindows=3\n[Application\\Window(0)]\nId=a\nLeft=1\n"
       "[Application\\Window(2)]\nId=c\nLeft=3\n",
       {{"A", 1}, {"C", 3}}},
      {"same Id in other case: the later wins",
       "[Application]\nWindows=2\n[Application\\Window(1)]\nId=main\nLeft=2\n"
       "[Application\\Window(0)]\nId=Main\nLeft=1\n",
       {{"MAIN", 2}}},
      {"empty Id skipped",
       "[Application]\nWindows=2\n[Application\\Window(0)]\nLeft=1\n"
       "[Application\\Window(1)]\nId=b\nLeft=2\n",
       {{"B", 2}}},
      {"sections beyond the count ignored",
       "[Application]\nWindows=1\n[Application\\Window(0)]\nId=a\n[Application\\Window(1)]\nId=b\n",
       {{"A", 0}}},
      {"huge count costs nothing",
       "[Application]\nWindows=2000000000\n[Application\\Window(1999999999)]\nId=far\n",
       {{"FAR", 0}}},
      {"negative count", "[Application]\nWindows=-1\n[Application\\Window(0)]\nId=a\n", {}},
      {"not a canonical index",
       "[Application]\nWindows=5\n[Application\\Window(01)]\nId=a\n[APPLICATION\\WINDOW(3)]\nId="
       "d\n",
       {{"D", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFrom(c.file);
    ASSERT_EQ(s->AppWindows().size(), static_cast<qsizetype>(c.windows.size()));
    for (const auto& [id, left] : c.windows) {
      ASSERT_TRUE(s->AppWindows().contains(id)) << id;
      EXPECT_EQ(s->AppWindows().value(id).Id, id);
      EXPECT_EQ(s->AppWindows().value(id).Left, left);
    }
  }
}

// Saving runs DoStore and OnStore, then validation, then OnSave ahead of DoSave. UserName is set
// but absent from the expected file, so Save does not write it.
TEST_F(KvAppSettings, SaveOrderAndContent) {
  TFakeWindow w;
  // The window's normal rectangle and state are written under the Id "MAIN".
  s->WindowStore("Main", &w);
  s->SetUserName("not written");
  s->trace.clear();
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(s->trace,
            (TTrace{"DoStore", "OnStore", "DoValidate", "OnValidate", "OnSave", "DoSave"}));
  EXPECT_EQ(logLines.back(),
            "INFO Saving application settings to '" + QString::fromStdString(ini) + "'.");
  EXPECT_EQ(Slurp(ini),
            "[Application]\nWindows=1\n\n[Application\\Window(0)]\nId=MAIN\nValid=1\nTop=50\n"
            "Left=100\nWidth=800\nHeight=600\nState=0\n\n[Custom]\nExtra=default\n");
}

// A save touches only its own keys: a shorter window list leaves the old sections, unknown
// keys and comments in place, and loaded Ids are written back.
TEST_F(KvAppSettings, SaveKeepsWhatItDoesNotWrite) {
  // A leading comment, an unknown key, an unknown section and three window records; after a load
  // and save each Id comes back upper-cased at its index.
  const std::string before =
      "; user notes\n[Application]\nUserName=Jane\nWindows=3\nFuture=keep\n"
      "[Application\\Window(0)]\nId=Main\nValid=1\nLeft=5\n"
      "[Application\\Window(1)]\nId=Other\n[Application\\Window(2)]\nId=Third\n[Unknown]\nx=1\n";
  LoadFrom(before);
  ASSERT_EQ(s->AppWindows().size(), 3);
  ASSERT_TRUE(s->Save());  // loaded and saved again: every Id is still there
  {
    TKvIniFile again(ini);
    EXPECT_EQ(again.ReadString("Application\\Window(0)", "Id", ""), "MAIN");
    EXPECT_EQ(again.ReadString("Application\\Window(1)", "Id", ""), "OTHER");
    EXPECT_EQ(again.ReadString("Application\\Window(2)", "Id", ""), "THIRD");
  }
  // One window stored over a file that held three.
  Spit(ini, before);
  s = std::make_unique<TTestSettings>(ini);
  TFakeWindow w;
  ASSERT_TRUE(s->WindowStore("Main", &w));
  ASSERT_TRUE(s->Save());
  TKvIniFile after(ini);
  EXPECT_EQ(after.ReadInteger("Application", "Windows", -1), 1);
  EXPECT_EQ(after.ReadString("Application\\Window(0)", "Id", ""), "MAIN");
  EXPECT_EQ(after.ReadString("Application\\Window(1)", "Id", ""), "Other");
  EXPECT_EQ(after.ReadString("Application\\Window(2)", "Id", ""), "Third");
  EXPECT_EQ(after.ReadString("Application", "UserName", ""), "Jane");
  EXPECT_EQ(after.ReadString("Application", "Future", ""), "keep");
  EXPECT_EQ(after.ReadString("Unknown", "x", ""), "1");
  EXPECT_EQ(Slurp(ini).rfind("; user notes\n", 0), 0u);
}

TEST_F(KvAppSettings, StoreAndApplyIgnoreCase) {
  TFakeWindow w;
  EXPECT_FALSE(s->WindowStore("", &w));
  EXPECT_FALSE(s->WindowStore("Main", nullptr));
  w.state = TKvWindowState::Maximised;
  ASSERT_TRUE(s->WindowStore("Main", &w));
  ASSERT_TRUE(s->Save());
  s = std::make_unique<TTestSettings>(ini);
  ASSERT_TRUE(s->Load());
  TFakeWindow other;
  other.normal = QRect(0, 0, 10, 10);
  // Stored as "Main" and looked up as "MAIN": both the rectangle and the Maximised state come
  // back.
  EXPECT_TRUE(s->WindowApply("MAIN", &other));
  EXPECT_EQ(other.normal, QRect(100, 50, 800, 600));
  EXPECT_EQ(other.state, TKvWindowState::Maximised);
  EXPECT_FALSE(s->WindowApply("main", nullptr));
}

TEST_F(KvAppSettings, WindowApply) {
  struct TRecord {
    bool valid;
    int left, top, width, height, state;
  };
  // Each case holds one stored record with Id W, the desktop to fit it into, and the expected
  // return value, rectangle, state and centring.
  const struct {
    const char* name;
    TRecord rec;
    QRect desktop;
    bool result;
    QRect expect;  // the window's normal rectangle afterwards
    TKvWindowState state;
    bool centred;
  } cases[] = {
      {"fits",
       {true, 100, 50, 800, 600, 0},
       {0, 0, 1920, 1080},
       true,
       {100, 50, 800, 600},
       TKvWindowState::Normal,
       false},
      {"not valid: centred",
       {false, 100, 50, 800, 600, 0},
       {0, 0, 1920, 1080},
       false,
       {1, 2, 3, 4},
       TKvWindowState::Normal,
       true},
      {"beyond the bottom right",
       {true, 1800, 1000, 400, 300, 0},
       {0, 0, 1920, 1080},
       true,
       {1520, 780, 400, 300},
       TKvWindowState::Normal,
       false},
      {"wider than the desktop at negative x",
       {true, -100, 10, 2500, 300, 0},
       {0, 0, 1920, 1080},
       true,
       {0, 10, 1920, 300},
       TKvWindowState::Normal,
       false},
      {"above the top",
       {true, 10, -50, 300, 2000, 0},
       {0, 0, 1920, 1080},
       true,
       {10, 0, 300, 1080},
       TKvWindowState::Normal,
       false},
      {"no size: current size",
       {true, 10, 20, 0, -5, 0},
       {0, 0, 1920, 1080},
       true,
       {10, 20, 640, 480},
       TKvWindowState::Normal,
       false},
      {"minimised comes back normal",
       {true, 10, 20, 300, 200, 1},
       {0, 0, 1920, 1080},
       true,
       {10, 20, 300, 200},
       TKvWindowState::Normal,
       false},
      {"maximised",
       {true, 10, 20, 300, 200, 2},
       {0, 0, 1920, 1080},
       true,
       {10, 20, 300, 200},
       TKvWindowState::Maximised,
       false},
      {"unknown state",
       {true, 10, 20, 300, 200, 9},
       {0, 0, 1920, 1080},
       true,
       {10, 20, 300, 200},
       TKvWindowState::Normal,
       false},
      {"left monitor",
       {true, -1000, 20, 800, 600, 0},
       {-1280, 0, 3200, 1080},
       true,
       {-1000, 20, 800, 600},
       TKvWindowState::Normal,
       false},
      {"damaged huge values",
       {true, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
       {0, 0, 1920, 1080},
       true,
       {0, 0, 1920, 1080},
       TKvWindowState::Normal,
       false},
  };
  // Left 1800 plus width 400 overruns 1920, so Left becomes 1520; Top 1000 plus height 300 becomes
  // 780. A width of 2500 shrinks to 1920 at Left 0. Width 0 or height -5 falls back to 640 by 480.
  // State 2 restores Maximised; 1 and the unknown 9 come back Normal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // std::to_string of a bool gives "1" or "0", so Valid reads back as the case's flag.
    LoadFrom("[Application]\nWindows=1\n[Application\\Window(0)]\nId=W\nValid=" +
             std::to_string(c.rec.valid) + "\nLeft=" + std::to_string(c.rec.left) +
             "\nTop=" + std::to_string(c.rec.top) + "\nWidth=" + std::to_string(c.rec.width) +
             "\nHeight=" + std::to_string(c.rec.height) + "\nState=" + std::to_string(c.rec.state) +
             "\n");
    TFakeWindow w;
    // Preset so an untouched rectangle shows: an invalid record returns false and centres the
    // window without placing it.
    w.normal = QRect(1, 2, 3, 4);
    w.desktop = c.desktop;
    EXPECT_EQ(s->WindowApply("w", &w), c.result);
    EXPECT_EQ(w.normal, c.expect);
    EXPECT_EQ(w.state, c.state);
    EXPECT_EQ(w.centred, c.centred);
  }
  TFakeWindow w;
  // Only the last case's record exists now; an Id without a record neither centres nor places the
  // window, unlike an invalid record.
  EXPECT_FALSE(s->WindowApply("none", &w));  // no record: nothing happens
  EXPECT_FALSE(w.centred);
  EXPECT_FALSE(w.placed);
}

TEST_F(KvAppSettings, ValidationLock) {
  // Every validation adds DoValidate to trace, so its count is the number of validations run.
  auto validations = [&] {
    return std::count(s->trace.begin(), s->trace.end(), std::string("DoValidate"));
  };
  s->BeginValidate();
  s->BeginValidate();
  s->EndValidate();
  s->EndValidate();
  EXPECT_EQ(validations(), 0);  // nothing asked for inside
  // Validate inside the lock only marks a validation pending; it runs once, when the outermost
  // EndValidate brings the lock to 0.
  s->BeginValidate();
  s->BeginValidate();
  s->Validate();
  s->Validate();
  EXPECT_TRUE(s->ValidatePending());
  s->EndValidate();
  EXPECT_EQ(validations(), 0);
  s->EndValidate();
  EXPECT_EQ(validations(), 1);  // once, at the outermost end
  EXPECT_FALSE(s->ValidatePending());
  // An EndValidate without a matching Begin leaves the lock at 0.
  s->EndValidate();
  EXPECT_EQ(s->ValidateLock(), 0);  // never below 0
  s->BeginValidate();
  s->BeginValidate();
  s->Validate();
  // With two Begins, this call drops the lock straight to 0 and runs nothing; the request stays
  // pending, so the next plain EndValidate runs it.
  s->EndValidate(true, true);
  EXPECT_EQ(s->ValidateLock(), 0);
  EXPECT_EQ(validations(), 1);  // suppressed
  s->EndValidate();
  EXPECT_EQ(validations(), 2);  // still pending, runs now
}

TEST_F(KvAppSettings, FailedLoadsApplyDefaults) {
  // Load fails three ways: DoLoad returns false, OnLoad clears the success flag, or DoLoad throws.
  // Each time Load returns false and defaults overwrite the values read; only the throw logs an
  // ERROR line.
  Spit(ini, "[Application]\nUserName=Jane\n[Custom]\nExtra=mine\n");
  const struct {
    const char* name;
    bool loadResult;
    bool throwInLoad;
    bool vetoInEvent;
    bool errorLine;
  } cases[] = {
      {"DoLoad false", false, false, false, false},
      {"OnLoad clears success", true, false, true, false},
      {"DoLoad throws", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s = std::make_unique<TTestSettings>(ini);
    s->loadResult = c.loadResult;
    s->throwInLoad = c.throwInLoad;
    // Replaces the tracing OnLoad handler with one that reports failure.
    if (c.vetoInEvent) s->SetOnLoad([](QObject*, TKvIniFile&, bool& ok) { ok = false; });
    logLines.clear();
    EXPECT_FALSE(s->Load());
    EXPECT_EQ(s->UserName(), "Unknown");  // defaults overwrite what was read
    EXPECT_EQ(s->extra, "default");
    EXPECT_EQ(logLines.contains("ERROR An error occured while loading the application settings."),
              c.errorLine);
    EXPECT_TRUE(logLines.contains("INFO Applying default application settings."));
  }
  // A file that cannot be read at all.
  ASSERT_EQ(::mkdir(dir.Path("folder.ini").c_str(), 0755), 0);
  s = std::make_unique<TTestSettings>(dir.Path("folder.ini"));
  logLines.clear();
  EXPECT_FALSE(s->Load());
  EXPECT_TRUE(logLines.contains("ERROR An error occured while loading the application settings."));
}

// A failed save returns false, says why in the log, and leaves the old file byte for byte.
TEST_F(KvAppSettings, FailedSavesKeepOldFile) {
  const std::string before = "[Application]\nWindows=0\n[Custom]\nExtra=old\n";
  // Save fails in DoSave, while writing, or at the rename onto the old file; the fault hook
  // returns the given errno for the chosen stage only.
  const struct {
    const char* name;
    std::function<void(TTestSettings&)> arrange;
    bool errorLine;
  } cases[] = {
      {"DoSave throws", [](TTestSettings& t) { t.throwInSave = true; }, true},
      {"disk full",
       [](TTestSettings&) {
         KvSetWriteFaultHook(
             [](TKvWriteStage st) { return st == TKvWriteStage::Write ? ENOSPC : 0; });
       },
       true},
      {"rename refused",
       [](TTestSettings&) {
         KvSetWriteFaultHook(
             [](TKvWriteStage st) { return st == TKvWriteStage::Rename ? EROFS : 0; });
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(ini, before);
    s = std::make_unique<TTestSettings>(ini);
    s->extra = "new";
    c.arrange(*s);
    logLines.clear();
    EXPECT_FALSE(s->Save());
    // Cleared straight after Save so the hook affects only this save.
    KvSetWriteFaultHook({});
    EXPECT_EQ(Slurp(ini), before);
    EXPECT_EQ(logLines.contains("ERROR An error occured while saving the application settings."),
              c.errorLine);
    // Only the two earlier files remain, so a failed save leaves no other file in the folder.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"app.ini", "app.log"}));
  }
  s = std::make_unique<TTestSettings>(dir.Path("gone/app.ini"));
  EXPECT_FALSE(s->Save());
}

TEST_F(KvAppSettings, OnSaveVetoSkipsDoSave) {
  // OnSave runs before DoSave, so clearing the flag here skips DoSave.
  s->SetOnSave([](QObject*, TKvIniFile& ini, bool& ok) {
    ini.WriteString("Event", "Key", "written by the event");
    ok = false;
  });
  logLines.clear();
  EXPECT_FALSE(s->Save());
  EXPECT_TRUE(std::find(s->trace.begin(), s->trace.end(), "DoSave") == s->trace.end());
  EXPECT_FALSE(logLines.join('\n').contains("ERROR"));
  // What the event wrote before its veto is in the file, as for any write.
  EXPECT_EQ(TKvIniFile(ini).ReadString("Event", "Key", ""), "written by the event");
  // DoSave did not run, so the framework's Application section was never written.
  EXPECT_FALSE(TKvIniFile(ini).SectionExists("Application"));
}

}  // namespace

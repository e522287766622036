/*
 * Exercises TKvAppLog, a message log kept in memory and saved to a file as a header block, an
 * empty line, then numbered lines in the form id,time,LEVEL,"message". The fixture sets the
 * process command line, from which the log reads its /LOG options, and opens the log in a temp
 * folder. The helpers read the file back and split off the header at its first empty line. The
 * tests cover the start and closing lines, numbering across runs, loading odd or huge files, entry
 * limits, autosave by count and by timer, exceptions, and saves that fail.
 */
#include "framework/KvAppLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "support/TestTempDir.h"
#include "util/KvFileIo.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The lines of a file after its header (up to and including the first empty line).
QStringList BodyLines(const std::string& path) {
  const QString text = QString::fromStdString(Slurp(path));
  // "\r\n\r\n" is the end of the header's last line plus the empty line, so the body starts 4
  // characters later; without it the file has no body.
  const qsizetype end = text.indexOf("\r\n\r\n");
  if (end < 0) return {};
  QStringList lines = text.mid(end + 4).split("\r\n");
  // Every line ends in CRLF, so the split leaves one empty piece at the end that is no line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// A message of a line "n,time,LEVEL,\"msg\"".
QString Message(const QString& line) {
  const qsizetype q = line.indexOf('"');
  // Takes everything from after the first quote up to the last character, dropping the closing
  // quote: 3,t,INFO,"a" gives a.
  return q < 0 ? QString() : line.mid(q + 1, line.size() - q - 2);
}

// A log in a fresh folder, created with the given command line.
struct TLogFixture {
  TTestTempDir dir;
  std::string path = dir.Path("app.log");
  // The log reads its options from the application command line, so it is set before Open and
  // reset afterwards for the next test.
  explicit TLogFixture(const QString& cmdLine = "prog") { TKvApp::SetCmdLine(cmdLine); }
  ~TLogFixture() { TKvApp::ResetCmdLine(); }
  std::unique_ptr<TKvAppLog> Open(const QString& title = "Orvane Tools") {
    return std::make_unique<TKvAppLog>(title, QString::fromStdString(path));
  }
};

// Four start lines, numbered 1 to 4, are saved at once, so the file exists and the log is not
// Modified. The quoted "second one" stays one parameter.
TEST(KvAppLog, FreshLogStartLinesAndHeader) {
  TLogFixture f("/opt/orvane/orvanetools first \"second one\"");
  auto log = f.Open();
  const QStringList body = BodyLines(f.path);
  ASSERT_EQ(body.size(), 4);
  const QRegularExpression line(
      "^(\\d+),\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3},INFO,\"(.*)\"$");
  // Each parameter line ends its value with a period inside the apostrophes, as in 'first.'.
  const char* expect[] = {
      "Application 'Orvane Tools' starting (v" OV_PRODUCT_VERSION ").",
      "Application command line param 1 = 'first.'",
      "Application command line param 2 = 'second one.'",
      "Application log autosave enabled for 15 minute intervals.",
  };
  for (int i = 0; i < 4; ++i) {
    const QRegularExpressionMatch m = line.match(body[i]);
    ASSERT_TRUE(m.hasMatch()) << body[i].toStdString();
    EXPECT_EQ(m.captured(1).toInt(), i + 1);
    EXPECT_EQ(m.captured(2), QString::fromUtf8(expect[i]));
  }
  const QStringList header = QString::fromStdString(Slurp(f.path)).split("\r\n");
  const QString rule(80, '=');
  EXPECT_EQ(header[0], rule);
  EXPECT_EQ(header[1], "ORVANE TOOLS APPLICATION LOG");
  EXPECT_EQ(header[2], rule);
  EXPECT_EQ(header[3], "App Path        : " + TKvApp::GetAppExePath());
  EXPECT_TRUE(header[4].startsWith("App Started     : 20")) << header[4].toStdString();
  EXPECT_EQ(header[5], "App Version     : v" OV_PRODUCT_VERSION);
  // The count includes Param[0], the program path.
  EXPECT_EQ(header[6], "App Cmd Line    : 3");
  EXPECT_EQ(header[7], "    Param[0] = \"/opt/orvane/orvanetools\"");
  EXPECT_EQ(header[8], "    Param[1] = \"first\"");
  EXPECT_EQ(header[9], "    Param[2] = \"second one\"");
  EXPECT_EQ(header[10], "User Path       : " + TKvApp::GetUserPath());
  EXPECT_TRUE(header[11].startsWith("App Log Saved   : 20"));
  EXPECT_EQ(header[12], "App Log Entries : 4 (of max 2000)");
  EXPECT_EQ(header[13], rule);
  EXPECT_EQ(header[14], "");
  EXPECT_EQ(log->MsgLastId(), 4);
  EXPECT_FALSE(log->Modified());
  EXPECT_EQ(log->AutoSaveEntries(), 100);
}

TEST(KvAppLog, MessagesAreOneLineWithApostrophes) {
  TLogFixture f;
  std::vector<TKvAppLogAddParams> added;  // outlives the log, which reports its last line
  auto log = f.Open();
  // Double quotes become apostrophes, and each kind of line break becomes one space, so a message
  // never breaks its line or its quoting. Commas are kept, hence 3 plus the message's own in the
  // count. An unknown level is written as UNKNOWN.
  const struct {
    TKvAppLogMsgType type;
    QString msg;
    const char* line;  // level and message as written
  } cases[] = {
      {logInfo, "say \"hi\", then go", "INFO,\"say 'hi', then go\""},
      {logWarning, "two\r\nlines\nand\rmore", "WARNING,\"two lines and more\""},
      {logError, "ünïcödé", "ERROR,\"ünïcödé\""},
      {static_cast<TKvAppLogMsgType>(7), "odd level", "UNKNOWN,\"odd level\""},
  };
  log->SetOnAdd([&](const TKvAppLogAddParams& p) { added.push_back(p); });
  for (const auto& c : cases) {
    log->Add(c.type, c.msg);
    const QString& last = log->Lines().back();
    EXPECT_TRUE(last.endsWith(QString::fromUtf8(c.line))) << last.toStdString();
    EXPECT_EQ(last.count(','), 3 + c.msg.count(','));
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.back().MsgId, log->MsgLastId());
    EXPECT_EQ(added.back().MsgType, c.type);
    EXPECT_EQ(added.back().MsgTypeStr + ",\"" + added.back().Msg + "\"", QString::fromUtf8(c.line));
  }
  // The format overload fills its conversions the same way KvAppFormat does.
  log->Add("%s has %d of %u at 0x%0.4X", {"it", -1, 2u, 257});
  EXPECT_EQ(Message(log->Lines().back()), "it has -1 of 2 at 0x0101");
}

// Two runs of the program: the second continues the numbering of the first, after an empty
// line, and its file holds both runs.
TEST(KvAppLog, ReloadAcrossRunsContinuesNumbering) {
  // With the bare command line "prog", a start writes only two lines. Run one is therefore ids 1
  // to 4: two start lines, the warning and the closing line.
  TLogFixture f;
  {
    auto first = f.Open();
    first->Add(logWarning, "from run one");
  }  // adds "Application closing down." and saves
  const QStringList run1 = BodyLines(f.path);
  ASSERT_EQ(run1.size(), 4);
  EXPECT_TRUE(run1[2].startsWith("3,"));
  EXPECT_EQ(Message(run1[3]), "Application closing down.");

  auto second = f.Open();
  const QStringList both = BodyLines(f.path);
  // Run one's four lines, the empty separator added on loading, then run two's two start lines
  // with ids 5 and 6.
  ASSERT_EQ(both.size(), 4 + 1 + 2);
  EXPECT_EQ(both.mid(0, 4), run1);
  EXPECT_EQ(both[4], "");
  EXPECT_TRUE(both[5].startsWith("5,")) << both[5].toStdString();
  EXPECT_EQ(Message(both[5]), "Application 'Orvane Tools' starting (v" OV_PRODUCT_VERSION ").");
  EXPECT_TRUE(both[6].startsWith("6,"));
  EXPECT_EQ(second->MsgLastId(), 6);
}

// Load replaces the lines in memory with the file's body. A file without an empty line is all
// header, and LF endings and a missing last break are accepted. A damaged last line is kept as a
// line but gives no id. Whitespace around lines is trimmed, and separators between runs count as
// lines but not as ids. A missing file returns false and clears both.
TEST(KvAppLog, LoadEdgeCases) {
  const struct {
    const char* name;
    std::string file;
    int lastId;     // numbering after loading
    int lineCount;  // lines in memory after loading
  } cases[] = {
      {"no empty line: all header", "1,t,INFO,\"a\"\r\n2,t,INFO,\"b\"\r\n", 0, 0},
      {"header only", "HEADER\r\n\r\n", 0, 0},
      {"LF only, no last line break", "H\n\n7,t,INFO,\"a\"\n8,t,INFO,\"b\"", 8, 2},
      {"damaged last line",
       std::string("H\r\n\r\n41,t,INFO,\"a\"\r\ngar\xFF") + std::string(1, '\0') + ",bage", 41, 2},
      {"trimmed lines", "H\r\n\r\n  3,t,INFO,\"a\"  \t\r\n", 3, 1},
      {"runs with separators", "H\r\n\r\n1,t,INFO,\"a\"\r\n\r\n2,t,INFO,\"b\"\r\n", 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLogFixture f;
    auto log = f.Open();
    { std::ofstream(f.path, std::ios::binary) << c.file; }
    EXPECT_TRUE(log->Load());
    EXPECT_EQ(log->MsgLastId(), c.lastId);
    EXPECT_EQ(static_cast<int>(log->Lines().size()), c.lineCount);
  }
  TLogFixture f;
  auto log = f.Open();
  log->SetFilename(QString::fromStdString(f.dir.Path("missing.log")));
  EXPECT_FALSE(log->Load());
  EXPECT_EQ(log->MsgLastId(), 0);
  EXPECT_TRUE(log->Lines().empty());
}

// A file with no empty line at all restarts numbering at 1 in the next run.
TEST(KvAppLog, FileWithoutEmptyLineRestartsNumbering) {
  TLogFixture f;
  { std::ofstream(f.path, std::ios::binary) << "17,t,INFO,\"x\"\r\n18,t,INFO,\"y\"\r\n"; }
  auto log = f.Open();
  // Nothing was found after a header, so the start line takes id 1.
  EXPECT_TRUE(log->Lines().front().startsWith("1,"));
}

// A log larger than the load limit gives its newest lines, read with bounded memory.
TEST(KvAppLog, HugeFileLoadsNewestLines) {
  // 2000 lines are kept: the loaded lines, the empty separator and two start lines, ids 170001 and
  // 170002. That leaves 1997 loaded lines, from 170000 − 1997 + 1 = 168004.
  TLogFixture f;
  {
    std::ofstream out(f.path, std::ios::binary);
    out << "HEADER\r\n\r\n";
    const std::string pad(200, 'x');
    for (int i = 1; i <= 170000; ++i) out << i << ",t,INFO,\"" << pad << "\"\r\n";
  }
  auto log = f.Open();
  EXPECT_EQ(log->Lines().size(), 2000u);
  EXPECT_TRUE(log->Lines()[0].startsWith("168004,")) << log->Lines()[0].toStdString();
  EXPECT_EQ(log->MsgLastId(), 170002);
  // The file is rewritten from the kept lines only, so it stays below 2000 lines of at most 230
  // bytes.
  EXPECT_LT(Slurp(f.path).size(), 2000u * 230u);
}

// A switch may start with / or - and use = or :, in any case. The last valid value wins, and a
// bare or invalid value changes nothing. /LOGAUTOSAVE=0 turns autosave off and leaves the interval
// at 1. 35791 is the top interval because 35791 × 60000 = 2147460000 ms still fits a 32-bit int,
// while 35792 would not. /LOGENTRIES above 10000 becomes 10000, and 0 means no limit.
TEST(KvAppLog, CommandLineOptions) {
  const struct {
    const char* cmdLine;
    bool enabled;
    bool autoSave;
    int interval;
    int entries;
  } cases[] = {
      {"prog", true, true, 15, 2000},
      {"prog /LOG=OFF", false, true, 15, 2000},
      {"prog -log:off /Log=On", true, true, 15, 2000},
      {"prog /LOG=maybe", true, true, 15, 2000},
      {"prog /LOGAUTOSAVE=0", true, false, 1, 2000},
      {"prog /LOGAUTOSAVE=5", true, true, 5, 2000},
      {"prog /LOGAUTOSAVE=abc", true, true, 15, 2000},
      {"prog /LOGAUTOSAVE=7 /LOGAUTOSAVE", true, true, 7, 2000},
      {"prog /LOGAUTOSAVE=99999999", true, true, 35791, 2000},
      {"prog /LOGENTRIES=0", true, true, 15, 0},
      {"prog /LOGENTRIES=50000", true, true, 15, 10000},
      {"prog /LOGENTRIES=-3", true, true, 15, 2000},  // not a count: nothing changes
      {"prog /LOGENTRIES=e-5", true, true, 15, 2000},
      {"prog /LOGAUTOSAVE=-3", true, true, 15, 2000},
      {"prog /LOGAUTOSAVE=7 /LOGAUTOSAVE=+2", true, true, 7, 2000},
      {"prog /LOGENTRIES=many", true, true, 15, 2000},
      {"prog \"/LOGENTRIES = 500\"", true, true, 15, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmdLine);
    TLogFixture f(c.cmdLine);
    auto log = f.Open();
    EXPECT_EQ(log->Enabled(), c.enabled);
    EXPECT_EQ(log->AutoSave(), c.autoSave);
    EXPECT_EQ(log->AutoSaveInterval(), c.interval);
    EXPECT_EQ(log->Entries(), c.entries);
    // The timer runs only when logging and autosave are both on.
    EXPECT_EQ(log->AutoSaveTimer().isActive(), c.autoSave && c.enabled);
    EXPECT_EQ(log->AutoSaveTimer().interval(), c.interval * 60000);
  }
}

// At the limit, each new line drops the oldest. Lowering the limit trims at once and keeps the
// newest lines. 0 lifts the limit, giving 10 + 10050 = 10060 lines. A limit above 10000 becomes
// 10000 and trims to it.
TEST(KvAppLog, EntriesLimit) {
  TLogFixture f;
  auto log = f.Open();
  log->SetAutoSaveEntries(0);
  while (log->Lines().size() < 2000) log->Add("fill");
  const QString oldest = log->Lines().front();
  log->Add("one more");
  EXPECT_EQ(log->Lines().size(), 2000u);
  EXPECT_NE(log->Lines().front(), oldest);
  log->SetEntries(10);
  EXPECT_EQ(log->Lines().size(), 10u);
  EXPECT_TRUE(Message(log->Lines().back()) == "one more");
  log->SetEntries(0);
  for (int i = 0; i < 10050; ++i) log->Add("unlimited");
  EXPECT_EQ(log->Lines().size(), 10060u);
  log->SetEntries(50000);
  EXPECT_EQ(log->Entries(), 10000);
  EXPECT_EQ(log->Lines().size(), 10000u);
}

// With /LOG=OFF, Save returns true without creating the file. Lines stay in memory, and all of
// them are written when the log is destroyed.
TEST(KvAppLog, LogOffWritesOnlyAtClose) {
  TLogFixture f("prog /LOG=OFF");
  {
    auto log = f.Open();
    for (int i = 0; i < 250; ++i) log->Add("kept in memory");
    EXPECT_TRUE(log->Save());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(f.path)));
  }
  const QStringList body = BodyLines(f.path);
  ASSERT_EQ(body.size(), 3 + 250 + 1);  // start, the LOG switch, autosave; closing
  EXPECT_EQ(Message(body.back()), "Application closing down.");
}

// The 99 lines after the start leave the file unchanged and the log Modified; the hundredth
// triggers a save.
TEST(KvAppLog, SavesAfterEveryHundredLines) {
  TLogFixture f;
  auto log = f.Open();
  const std::string atStart = Slurp(f.path);
  for (int i = 1; i < 100; ++i) log->Add("line");
  EXPECT_EQ(Slurp(f.path), atStart);
  EXPECT_TRUE(log->Modified());
  log->Add("hundredth");
  EXPECT_FALSE(log->Modified());
  EXPECT_EQ(Message(BodyLines(f.path).back()), "hundredth");
}

// A tick first adds its own autosave line, then saves. The pending line is then second to last,
// nothing is left Modified, and the timer keeps running.
TEST(KvAppLog, TimerTick) {
  TLogFixture f("prog /LOGAUTOSAVE=5");
  auto log = f.Open();
  EXPECT_EQ(log->AutoSaveTimer().interval(), 5 * 60000);
  log->Add("pending");
  log->AutoSaveTimerTick();
  const QStringList body = BodyLines(f.path);
  EXPECT_EQ(Message(body.back()), "Autosaving application log (at 5 minute intervals).");
  EXPECT_EQ(Message(body[body.size() - 2]), "pending");
  EXPECT_TRUE(log->AutoSaveTimer().isActive());
  EXPECT_FALSE(log->Modified());
}

// With the fourth argument true, each level of a throw_with_nested chain gets its own line,
// outermost first. With it false, only the outermost is logged, after a caption line when a
// caption is given, and a fifth argument of true adds a stack trace line. The one-argument
// overload logs at WARNING. A thrown value that is no exception gives "Unknown exception".
TEST(KvAppLog, AddException) {
  TLogFixture f;
  auto log = f.Open();
  // Returns only the messages one report adds, by noting the line count before it.
  auto messages = [&](auto&& report) {
    const std::size_t before = log->Lines().size();
    report();
    QStringList out;
    for (std::size_t i = before; i < log->Lines().size(); ++i) out << Message(log->Lines()[i]);
    return out;
  };
  std::exception_ptr chain;
  try {
    try {
      try {
        throw std::runtime_error("disk gone");
      } catch (...) {
        std::throw_with_nested(std::runtime_error("cannot write block"));
      }
    } catch (...) {
      std::throw_with_nested(std::logic_error("save failed"));
    }
  } catch (...) {
    chain = std::current_exception();
  }
  const QStringList three = {"Exception (1 of 3): save failed",
                             "Exception (2 of 3): cannot write block",
                             "Exception (3 of 3): disk gone"};
  EXPECT_EQ(messages([&] { log->AddException(logError, QString(), chain, true); }), three);
  EXPECT_TRUE(log->Lines().back().contains(",ERROR,"));
  EXPECT_EQ(messages([&] { log->AddException(logError, "Saving", chain, false, true); }),
            QStringList({"Saving (Exception details follow...)", "Exception: save failed",
                         "Exception Stack Trace: "}));
  EXPECT_EQ(messages([&] { log->AddException(std::runtime_error("plain")); }),
            QStringList({"Exception: plain"}));
  EXPECT_TRUE(log->Lines().back().contains(",WARNING,"));
  EXPECT_EQ(messages([&] { log->AddException(logInfo, "odd", std::make_exception_ptr(42), true); }),
            QStringList({"odd (Exception details follow...)", "Exception: Unknown exception"}));
}

// A save that cannot be written returns false, leaves the old file byte for byte, keeps the
// lines, and a later save writes them.
TEST(KvAppLog, FailedSaveKeepsOldFile) {
  // Each round makes one stage of the write fail with ENOSPC: creating the temp file, writing,
  // syncing and renaming.
  for (TKvWriteStage stage : {TKvWriteStage::CreateTemp, TKvWriteStage::Write, TKvWriteStage::Sync,
                              TKvWriteStage::Rename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    TLogFixture f;
    auto log = f.Open();
    const std::string before = Slurp(f.path);
    log->Add("not yet on disk");
    KvSetWriteFaultHook([stage](TKvWriteStage s) { return s == stage ? ENOSPC : 0; });
    EXPECT_FALSE(log->Save());
    EXPECT_TRUE(log->SaveFailing());
    // The first failure adds one warning; retries in the same outage add nothing.
    const size_t lines = log->Lines().size();
    EXPECT_FALSE(log->Save());
    EXPECT_EQ(log->Lines().size(), lines);
    KvSetWriteFaultHook({});
    // The old file is left byte for byte, and no temp file is left in the folder.
    EXPECT_EQ(Slurp(f.path), before);
    EXPECT_TRUE(log->Modified());
    EXPECT_TRUE(log->LastError().contains("No space left on device"));
    EXPECT_EQ(f.dir.List(), std::vector<std::string>{"app.log"});
    // With the hook cleared, the next save writes the kept line, followed by the warning the first
    // failure added.
    EXPECT_TRUE(log->Save());
    EXPECT_FALSE(log->SaveFailing());
    const QStringList body = BodyLines(f.path);
    ASSERT_GE(body.size(), 2);
    EXPECT_EQ(Message(body[body.size() - 2]), "not yet on disk");
    EXPECT_TRUE(body.back().contains(",WARNING,")) << body.back().toStdString();
    EXPECT_TRUE(Message(body.back()).startsWith("The application log could not be saved: "));
    EXPECT_TRUE(body.back().contains("No space left on device"));
  }
  TLogFixture f;
  auto log = f.Open();
  // A path into folders that do not exist fails without any hook and still records an error text.
  log->SetFilename(QString::fromStdString(f.dir.Path("no/folder/app.log")));
  EXPECT_FALSE(log->Save());
  EXPECT_FALSE(log->LastError().isEmpty());
}

}  // namespace

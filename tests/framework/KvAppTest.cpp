/*
 * Tests the command-line, executable and process helpers of TKvApp. A command line is split into
 * tokens by whitespace, quote and backslash rules, and each token into a switch and a value.
 * Arguments are quoted so they tokenize back unchanged. The executable's name, folder and version
 * strings are read, processes are listed and special folders are resolved from the XDG folder
 * settings. Tests that call SetCmdLine hold a TCmdLineGuard, so later tests such as
 * ProcessCommandLine see the process's real command line again.
 */
#include "framework/KvApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "support/TestTempDir.h"

namespace {

// Restores the process's own command line after a test that set one.
struct TCmdLineGuard {
  // A destructor runs even when an ASSERT returns early from the test, so the reset happens on
  // every exit path.
  ~TCmdLineGuard() { TKvApp::ResetCmdLine(); }
};

// The cases pin the backslash rule: backslashes matter only before a quote. Two backslashes and a
// quote give one backslash and toggle quoting; three give one backslash and a literal quote.
TEST(KvApp, TokenizerRules) {
  const struct {
    const char* line;
    QStringList tokens;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog", {"prog"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"p a\"b c\"d", {"p", "ab cd"}},          // quotes join and vanish
      {"p \\\"x", {"p", "\"x"}},                // \" gives a quote
      {"p \\\\\"x y\"", {"p", "\\x y"}},        // \\" gives \ and opens quotes
      {"p \\\\\\\"x", {"p", "\\\"x"}},          // \\\" gives \ and a quote
      {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},      // backslashes alone stay
      {"p C:\\Dir\\", {"p", "C:\\Dir\\"}},      // even at the end
      {"p \"\" x", {"p", "", "x"}},             // an empty quoted token
      {"p \"open quote", {"p", "open quote"}},  // unclosed quotes run to the end
  };
  for (const auto& c : cases) {
    // The loop shares one EXPECT, so the trace names the input line that failed.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TKvApp::TokenizeCmdLine(QString::fromUtf8(c.line)), c.tokens);
  }
}

// Each parameter is placed after "prog" so that it lands at index 1. A leading "/" or "-" marks a
// switch, and an "=" splits before a ":" does ("/a:b=c" gives "a:b" and "c"). The name and value
// come back trimmed.
TEST(KvApp, CmdParamsSwitchesAndValues) {
  const struct {
    const char* param;
    const char* sw;
    const char* value;
  } cases[] = {
      {"/MIN", "MIN", ""},
      {"-LOG=OFF", "LOG", "OFF"},
      {"/LOG=ON", "LOG", "ON"},
      {"-LOG:ON", "LOG", "ON"},
      {"/PATH=C:\\X", "PATH", "C:\\X"},
      {"\"/LOGENTRIES = 500\"", "LOGENTRIES", "500"},
      {"-E", "E", ""},
      {"plain", "", ""},
      {"/a:b=c", "a:b", "c"},
      {"-=x", "", "x"},  // an empty name
      {"\"/ spaced \"", "spaced", ""},
      {"-", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    const TKvAppCmdLineParams params =
        TKvApp::GetCmdParams(QStringLiteral("prog ") + QString::fromUtf8(c.param));
    // Exactly two entries show that the quoted "/LOGENTRIES = 500" stays one parameter despite its
    // spaces.
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[1].Index, 1);
    EXPECT_EQ(params[1].Switch, QString::fromUtf8(c.sw));
    EXPECT_EQ(params[1].Value, QString::fromUtf8(c.value));
  }
}

TEST(KvApp, CmdParamsExample) {
  const TKvAppCmdLineParams p = TKvApp::GetCmdParams(
      QStringLiteral("/opt/orvane/bin/orvanetools /MIN -LOG=OFF \"/LOGENTRIES = 500\""));
  ASSERT_EQ(p.size(), 4);
  // The program path is never a switch, though it begins with "/".
  EXPECT_EQ(p[0].Index, 0);
  EXPECT_EQ(p[0].Param, "/opt/orvane/bin/orvanetools");
  EXPECT_TRUE(p[0].Switch.isEmpty());
  EXPECT_EQ(p[3].Param, "/LOGENTRIES = 500");
  EXPECT_EQ(p[3].Switch, "LOGENTRIES");
  EXPECT_EQ(p[3].Value, "500");
  // The lookup ignores case: "logentries" finds "LOGENTRIES".
  EXPECT_EQ(TKvApp::FindCmdSwitch(p, "logentries"), QString("500"));
  // A switch without a value gives an empty string, which differs from an absent switch (no value
  // at all).
  EXPECT_EQ(TKvApp::FindCmdSwitch(p, "min"), QString(""));
  EXPECT_FALSE(TKvApp::FindCmdSwitch(p, "E").has_value());
  // Later occurrences win.
  EXPECT_EQ(TKvApp::FindCmdSwitch(TKvApp::GetCmdParams("p /LOG=ON -log=off"), "LOG"),
            QString("off"));
}

// Quoting each argument, joining with spaces and tokenizing must restore the list exactly,
// including the empty argument, trailing backslashes and embedded quotes.
TEST(KvApp, QuotedArgumentsComeBackUnchanged) {
  const QStringList args = {"plain",   "with space",        "",       "quote\"inside", "tail\\",
                            "tail \\", "\\\\server\\share", "a\\\"b", "tab\there",     "ünïcödé"};
  QStringList quoted;
  for (const QString& a : args) quoted << TKvApp::QuoteCmdArg(a);
  EXPECT_EQ(TKvApp::TokenizeCmdLine(quoted.join(' ')), args);
  // An argument with nothing to escape is left unquoted.
  EXPECT_EQ(TKvApp::QuoteCmdArg("plain"), "plain");
}

TEST(KvApp, ParamCountAndStrings) {
  TCmdLineGuard guard;
  // SetCmdLine replaces the line that the count and string lookups read.
  TKvApp::SetCmdLine("prog");
  // The count excludes the program token at index 0.
  EXPECT_EQ(TKvApp::GetCmdParamCount(), 0);
  EXPECT_EQ(TKvApp::GetCmdParamStr(1), "");
  TKvApp::SetCmdLine("prog one \"two words\"");
  EXPECT_EQ(TKvApp::GetCmdParamCount(), 2);
  EXPECT_EQ(TKvApp::GetCmdParamStr(1), "one");
  EXPECT_EQ(TKvApp::GetCmdParamStr(2), "two words");
  EXPECT_EQ(TKvApp::GetCmdParamStr(3), "");
  // Index 0 reports the executable file, not the "prog" token that was set.
  EXPECT_EQ(TKvApp::GetCmdParamStr(0), TKvApp::GetAppExeFile());
  // Without an argument, GetCmdParams parses the set line: the program plus two parameters.
  EXPECT_EQ(TKvApp::GetCmdParams().size(), 3);
}

TEST(KvApp, ProcessCommandLine) {
  // The process's own command line starts with this test program.
  const QStringList tokens = TKvApp::TokenizeCmdLine(TKvApp::GetCmdLine());
  ASSERT_FALSE(tokens.isEmpty());
  EXPECT_TRUE(tokens[0].endsWith("ov_test_framework")) << tokens[0].toStdString();
}

TEST(KvApp, ExecutableNameAndFolder) {
  EXPECT_EQ(TKvApp::GetAppExeName(), "ov_test_framework");
  EXPECT_TRUE(TKvApp::GetAppExePath().endsWith('/'));
  // GetAppExePath ends with "/", so plain concatenation gives the full file name.
  EXPECT_EQ(TKvApp::GetAppExePath() + TKvApp::GetAppExeName(), TKvApp::GetAppExeFile());
  // The build folder is writable, so the program's files go next to it.
  EXPECT_FALSE(TKvApp::AppFilesRedirected());
  // The extension is appended to the executable's name, inside the executable's folder.
  EXPECT_EQ(TKvApp::GetAppFileName(".ini"), TKvApp::GetAppExePath() + "ov_test_framework.ini");
}

TEST(KvApp, AppInfo) {
  const TKvAppInfo info = TKvApp::GetAppInfo();
  EXPECT_TRUE(info.Valid);
  // The strings built into this executable match the compile-time definitions.
  EXPECT_EQ(info.ProductName, OV_PRODUCT_NAME);
  EXPECT_EQ(info.FileVersion, OV_PRODUCT_VERSION);
  EXPECT_EQ(info.ProductVersion, OV_PRODUCT_VERSION);
  EXPECT_EQ(info.CompanyName, OV_COMPANY_NAME);
  EXPECT_EQ(info.FileDescription, OV_DESCRIPTION);
  EXPECT_EQ(info.LegalCopyright, OV_COPYRIGHT);
  EXPECT_EQ(info.OriginalFilename, "ov_test_framework");
  EXPECT_TRUE(info.Comments.isEmpty());
  EXPECT_EQ(TKvApp::GetAppInfo(0, TKvApp::GetAppExeFile()).ProductName, OV_PRODUCT_NAME);
  // Another file carries no version information here.
  const TKvAppInfo other = TKvApp::GetAppInfo(0, "/bin/sh");
  EXPECT_FALSE(other.Valid);
  EXPECT_TRUE(other.ProductName.isEmpty());
  // Another language has no strings.
  const TKvAppInfo german = TKvApp::GetAppInfo(0x040704B0);
  EXPECT_TRUE(german.Valid);
  EXPECT_TRUE(german.ProductName.isEmpty());
}

TEST(KvApp, Trim) {
  // Control characters such as \x01 are trimmed as well as whitespace.
  EXPECT_EQ(TKvApp::Trim(QString(" \t\x01value \r\n")), "value");
  EXPECT_EQ(TKvApp::Trim("  "), "");
  EXPECT_EQ(TKvApp::WithSlash("/a"), "/a/");
  EXPECT_EQ(TKvApp::WithSlash("/a/"), "/a/");
  // An empty path stays empty rather than becoming "/".
  EXPECT_EQ(TKvApp::WithSlash(""), "");
}

TEST(KvApp, Processes) {
  const QList<TKvSysProcessInfo> list = TKvApp::GetProcesses();
  ASSERT_FALSE(list.isEmpty());
  // A strictly ascending order means the list is sorted by PID and holds no PID twice.
  for (int i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].PID, list[i].PID);
  const auto self = std::find_if(list.begin(), list.end(), [](const TKvSysProcessInfo& p) {
    return p.PID == static_cast<std::uint32_t>(::getpid());
  });
  ASSERT_NE(self, list.end());
  EXPECT_EQ(self->Name, "ov_test_framework");
  EXPECT_EQ(self->ParentPID, static_cast<std::uint32_t>(::getppid()));
  EXPECT_GE(self->Threads, 1);

  // The file-name part of a path, upper-cased, found anywhere in a process name.
  EXPECT_TRUE(TKvApp::IsProcessRunning("/some/dir/ov_test_framework"));
  EXPECT_TRUE(TKvApp::IsProcessRunning("C:\\Dir\\OV_TEST_FRAMEWORK"));
  EXPECT_TRUE(TKvApp::IsProcessRunning("test_frame"));
  EXPECT_FALSE(TKvApp::IsProcessRunning("no-such-process-name-4711"));
  // The file-name part of a path ending in "/" is empty, and an empty name matches no process.
  EXPECT_FALSE(TKvApp::IsProcessRunning("/some/dir/"));
  // An unknown name gives a record with PID 0 rather than an exception.
  EXPECT_EQ(TKvApp::GetProcess("no-such-process-name-4711").PID, 0u);
  // A name containing a newline is rejected with an exception.
  EXPECT_THROW(TKvApp::GetProcess(QString("bad\nname")), std::invalid_argument);
}

// Special folders come from the user's XDG folder settings.
TEST(KvApp, SpecialFolders) {
  TTestTempDir dir;
  // The value is null when the variable was unset, so the restore below can unset it again.
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  {
    QFile f(QString::fromStdString(dir.Path("user-dirs.dirs")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("XDG_DOCUMENTS_DIR=\"" + dir.Path("Docs") + "\"\nXDG_DESKTOP_DIR=\"" +
             dir.Path("Desk") + "\"\n")
                .c_str());
  }
  // Points the XDG config home at the folder holding the user-dirs.dirs just written.
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.Path()));
  const QString documents = TKvApp::GetSpecialPath(TKvApp::kFolderDocuments);
  const QString desktop = TKvApp::GetSpecialPath(TKvApp::kFolderDesktop);
  const QString user = TKvApp::GetUserPath("/fallback");
  // The old setting is restored before any check, so later tests see the original environment.
  if (oldConfig.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
  // Returned folders end with "/".
  EXPECT_EQ(documents, QString::fromStdString(dir.Path("Docs/")));
  EXPECT_EQ(desktop, QString::fromStdString(dir.Path("Desk/")));
  // When a documents folder is set, GetUserPath returns it and not the fallback.
  EXPECT_EQ(user, documents);
  // An unknown folder number gives an empty string.
  EXPECT_EQ(TKvApp::GetSpecialPath(12345), "");
  EXPECT_TRUE(TKvApp::GetSpecialPath(TKvApp::kFolderProfile).endsWith('/'));
}

TEST(KvApp, LocaleLanguageName) {
  EXPECT_FALSE(TKvApp::GetLocaleLangName().isEmpty());
}

}  // namespace

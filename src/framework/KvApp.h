#pragma once
// Facts about the running application and its surroundings: its version strings, name and
// folder, the command line split into parameters and switches, the user's special folders,
// the running processes and the user's language.
//
// The version strings come from the product information compiled into the program. The
// command line is kept as one text (the arguments the process got, each quoted where needed)
// and split again by the tokenizer below, so switch handling is the same everywhere.
// Opening files, folders and text files in the desktop's programs, and listing top-level
// windows, need the GUI toolkit and are provided by the user-interface layer.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The executable's version strings.
struct TKvAppInfo {
  bool Valid = false;
  QString CompanyName;
  QString FileDescription;
  QString FileVersion;
  QString InternalName;
  QString LegalCopyright;
  QString LegalTradeMarks;
  QString OriginalFilename;
  QString ProductName;
  QString ProductVersion;
  QString Comments;
  QString Author;
};

// One command-line parameter.
struct TKvAppCmdLineParam {
  int Index = 0;   // position on the command line, 0 for the program path
  QString Param;   // the token, quotes removed
  QString Switch;  // for "-name" or "/name" (index 1 and up): name, trimmed
  QString Value;   // for "-name=value" or "-name:value": value, trimmed
};
using TKvAppCmdLineParams = QList<TKvAppCmdLineParam>;

struct TKvSysProcessInfo {
  QString Name;  // executable file name
  std::uint32_t PID = 0;
  std::uint32_t ParentPID = 0;
  std::int32_t Threads = 0;
};

// Language and code page of the version strings to read (US English, Unicode).
extern std::uint32_t AppLangCode;

class TKvApp {
 public:
  TKvApp() = delete;

  // Special folder identifiers understood by GetSpecialPath.
  static constexpr int kFolderDesktop = 0;
  static constexpr int kFolderDocuments = 5;
  static constexpr int kFolderAppData = 0x1A;
  static constexpr int kFolderProfile = 0x28;

  // Version strings of `exeName` (empty: the running executable) in `langCode` (0:
  // AppLangCode). Only the running executable carries version information here; any other
  // file gives Valid false. A language without strings gives Valid true and empty strings.
  static TKvAppInfo GetAppInfo(std::uint32_t langCode = 0, const QString& exeName = QString());

  // The running executable's full path, its file name, and its folder with a trailing "/".
  static QString GetAppExeFile();
  static QString GetAppExeName();
  static QString GetAppExePath();

  // The raw command line: the process's arguments, each quoted for the tokenizer where it
  // holds blanks, quotes or nothing. SetCmdLine replaces it (for tests and embedders);
  // ResetCmdLine returns to the process's own.
  static QString GetCmdLine();
  static void SetCmdLine(const QString& cmdLine);
  static void ResetCmdLine();
  // Quotes one argument so that the tokenizer gives it back unchanged.
  static QString QuoteCmdArg(const QString& arg);

  // Splits a command line into tokens (see the .cpp for the rules).
  static QStringList TokenizeCmdLine(const QString& cmdLine);
  // Number of parameters after the program path.
  static int GetCmdParamCount();
  // Parameter `index` (1 = first after the program path); for 0 or less the executable's full
  // path; empty when there are fewer parameters.
  static QString GetCmdParamStr(int index);
  // Every token with its switch and value, the program path at index 0.
  static TKvAppCmdLineParams GetCmdParams();
  static TKvAppCmdLineParams GetCmdParams(const QString& cmdLine);
  // The value of the last occurrence of switch `name` (compared without regard to case), or
  // nothing when the switch is absent. A switch without value gives an empty string.
  static std::optional<QString> FindCmdSwitch(const TKvAppCmdLineParams& params,
                                              const QString& name);

  // English name of the user's default language (for example "English").
  static QString GetLocaleLangName();

  // All running processes in ascending process id order; empty when /proc cannot be read.
  static QList<TKvSysProcessInfo> GetProcesses();
  // The first process whose upper-cased name contains the upper-cased file-name part of
  // `exe`, or an empty record. Throws std::invalid_argument for a name holding control
  // characters (not a valid path).
  static TKvSysProcessInfo GetProcess(const QString& exe);
  static bool IsProcessRunning(const QString& exe);

  // A special folder with a trailing "/", or empty when unknown.
  static QString GetSpecialPath(int folderId);
  // The user's documents folder; else `defaultPath`; else the executable's folder. Always
  // with a trailing "/".
  static QString GetUserPath(const QString& defaultPath = QString());

  // The folder of the application's own files (INI file, log): the executable's folder when
  // the program may write there, otherwise the per-user data folder
  // ($XDG_DATA_HOME/<product>/, usually ~/.local/share/<product>/), created when needed.
  // With a trailing "/".
  static QString GetAppFilesPath();
  // Whether GetAppFilesPath is the per-user folder because the executable's is not writable.
  static bool AppFilesRedirected();
  // GetAppFilesPath plus the executable's name with its extension replaced by `extension`
  // (for example ".ini").
  static QString GetAppFileName(const QString& extension);

  // Removes leading and trailing blanks and control characters (code 32 and below).
  static QString Trim(const QString& s);
  // `path` with a trailing "/" unless empty.
  static QString WithSlash(const QString& path);
};

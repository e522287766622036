#pragma once
// The application's diagnostic log: numbered, time-stamped lines kept in memory and written,
// under a header block describing the running application, to a text file (UTF-8, CR LF).
//
// The log survives restarts: it reloads the lines of earlier runs at start and continues their
// numbering, keeps at most `Entries` lines, and saves after a number of new lines, on a timer
// and when it is destroyed. Every save replaces the file atomically, so a crash or a full disk
// never leaves a torn log; a failed save keeps the lines in memory for the next attempt, and
// the first failure of an outage adds one warning line (written once a save succeeds).
//
// A line reads: number,yyyy-mm-dd hh:nn:ss.zzz,LEVEL,"message" — double quotes inside the
// message become apostrophes and line breaks become spaces, so every entry is one line.

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>

#include "framework/KvApp.h"
#include "framework/KvAppFormat.h"

// A fixed underlying type: any int is a valid value (written as "UNKNOWN" beyond the three).
enum TKvAppLogMsgType : int { logInfo = 0, logWarning = 1, logError = 2 };

// What OnAdd receives for each new line.
struct TKvAppLogAddParams {
  int MsgId = 0;
  QDateTime Timestamp;
  TKvAppLogMsgType MsgType = logInfo;
  QString MsgTypeStr;  // the level word as written
  QString Msg;         // the message as written
};
using TKvAppLogAddEvent = std::function<void(const TKvAppLogAddParams&)>;

class TKvAppLog {
 public:
  static constexpr int kMaxEntries = 10000;
  // Bytes of an existing log read at start: a larger file gives only its newest lines.
  static constexpr std::size_t kMaxLoadBytes = 32u * 1024u * 1024u;

  // Creates the log for the application `title`, reads the command-line options LOG,
  // LOGAUTOSAVE and LOGENTRIES, reloads the file and writes the start lines. `fileName`
  // empty: the executable's name with ".log" in the application's files folder
  // (TKvApp::GetAppFilesPath).
  explicit TKvAppLog(const QString& title, const QString& fileName = QString());
  // Adds "Application closing down." and saves, even when saving was switched off.
  ~TKvAppLog();
  TKvAppLog(const TKvAppLog&) = delete;
  TKvAppLog& operator=(const TKvAppLog&) = delete;

  void Add(const QString& msg) { Add(logInfo, msg); }
  void Add(TKvAppLogMsgType msgType, const QString& msg);
  void Add(const QString& fmt, std::initializer_list<TKvFormatArg> args) {
    Add(logInfo, KvAppFormat(fmt, args));
  }
  void Add(TKvAppLogMsgType msgType, const QString& fmt, std::initializer_list<TKvFormatArg> args) {
    Add(msgType, KvAppFormat(fmt, args));
  }

  // Reports an exception and, with `recurse`, its chain of nested exceptions
  // (std::nested_exception, outermost first). `stack` adds a stack-trace line, empty here.
  void AddException(const std::exception& exc, bool recurse = true, bool stack = false) {
    AddException(logWarning, QString(), exc, recurse, stack);
  }
  void AddException(const QString& msg, const std::exception& exc, bool recurse = true,
                    bool stack = false) {
    AddException(logWarning, msg, exc, recurse, stack);
  }
  void AddException(TKvAppLogMsgType msgType, const std::exception& exc, bool recurse = true,
                    bool stack = false) {
    AddException(msgType, QString(), exc, recurse, stack);
  }
  void AddException(TKvAppLogMsgType msgType, const QString& msg, const std::exception& exc,
                    bool recurse = true, bool stack = false);
  // The same for whatever was thrown (an object that is no std::exception is named
  // "Unknown exception").
  void AddException(TKvAppLogMsgType msgType, const QString& msg, std::exception_ptr exc,
                    bool recurse = true, bool stack = false);

  // Replaces the lines in memory with those of the file. False when the file is missing or
  // cannot be read (the lines read before an error are kept).
  bool Load();
  // Writes the file (nothing, returning true, while Enabled is false). False when it cannot
  // be written; the old file is then unchanged.
  bool Save();

  bool AutoSave() const { return fAutoSave; }
  void SetAutoSave(bool value);
  int AutoSaveInterval() const { return fAutoSaveInterval; }  // minutes
  void SetAutoSaveInterval(int minutes);
  int AutoSaveEntries() const { return fAutoSaveEntries; }
  void SetAutoSaveEntries(int value);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool value);
  int Entries() const { return fEntries; }
  void SetEntries(int value);
  const QString& Filename() const { return fFileName; }
  void SetFilename(const QString& value) {
    fFileName = value;
    fSaveFailing = false;
  }
  const TKvAppLogAddEvent& OnAdd() const { return fOnAdd; }
  void SetOnAdd(TKvAppLogAddEvent handler) { fOnAdd = std::move(handler); }

  // The lines in memory, oldest first, and facts for tests and diagnostics.
  const std::deque<QString>& Lines() const { return fLog; }
  int MsgLastId() const { return fMsgLastId; }
  bool Modified() const { return fLogModified; }
  const QTimer& AutoSaveTimer() const { return fAutoSaveTimer; }
  // The reason of the last failed save or load, empty after a success.
  const QString& LastError() const { return fLastError; }
  // The last save of the file failed: the failure has been reported (one warning line, added
  // at the first failed save) and later failures stay quiet until a save succeeds.
  bool SaveFailing() const { return fSaveFailing; }
  // The header block as the next save writes it.
  QString Header() const;

  // What the autosave timer does on each tick.
  void AutoSaveTimerTick();

  // The level word written for a level ("INFO", "WARNING", "ERROR", else "UNKNOWN").
  static QString MsgTypeStr(int msgType);

 private:
  void Append(const QString& line);
  void RestartTimer();
  void ApplyCmdLineOptions();

  QString fAppExePath;
  TKvAppInfo fAppInfo;
  TKvAppCmdLineParams fAppParams;
  QDateTime fAppStarted;
  QString fAppTitle;
  QString fAppUserPath;
  QString fAppVersion;
  QString fAppFilesPath;  // where the log and INI file go, when not the executable's folder
  bool fAutoSave = false;
  int fAutoSaveEntries = 0;
  int fAutoSaveEntryCount = 0;
  int fAutoSaveInterval = 15;
  QTimer fAutoSaveTimer;
  bool fEnabled = true;
  int fEntries = 2000;
  QString fFileName;
  std::deque<QString> fLog;
  bool fLogModified = false;
  int fMsgLastId = 0;
  TKvAppLogAddEvent fOnAdd;
  QString fLastError;
  bool fSaveFailing = false;
};

// The application's log; created first and destroyed last by the application object.
extern TKvAppLog* AppLog;

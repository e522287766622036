/*
 * Keeps the application log as a deque of finished text lines. Add numbers and formats an entry;
 * Append stores it, trims the deque to Entries and counts lines toward a count-triggered Save; a
 * QTimer drives timed saves through AutoSaveTimerTick. Each Save rebuilds the whole file from
 * Header plus every line in memory and writes it with KvWriteFileAtomic, and Load reads the file's
 * tail back at construction. The constructor's order matters: defaults and command-line options
 * first, then Load, the start lines and a first Save, and only then the hundred-line save count.
 */
#include "framework/KvAppLog.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/KvFileIo.h"
#include "util/KvLogText.h"
#include "util/KvText.h"

TKvAppLog* AppLog = nullptr;

namespace {

const QString kRule(80, u'=');
const QString kCrLf = QStringLiteral("\r\n");
// Longest interval a QTimer can take in milliseconds, in minutes.
constexpr int kMaxIntervalMinutes = INT_MAX / 60000;

QString DateTimeText(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The number before the first comma of a log line, or -1.
int LineNumber(const QString& line) {
  return KvLogLineNumber(line.toStdString());
}

std::string LocalPath(const QString& path) {
  // Converts to the local file-name encoding used by the std::string file functions.
  return QFile::encodeName(path).toStdString();
}

}  // namespace

QString TKvAppLog::MsgTypeStr(int msgType) {
  switch (msgType) {
    case logInfo:
      return QStringLiteral("INFO");
    case logWarning:
      return QStringLiteral("WARNING");
    case logError:
      return QStringLiteral("ERROR");
    default:
      return QStringLiteral("UNKNOWN");
  }
}

TKvAppLog::TKvAppLog(const QString& title, const QString& fileName) {
  // The timer itself is the connection's context object, so the connection ends when the member
  // timer is destroyed.
  QObject::connect(&fAutoSaveTimer, &QTimer::timeout, &fAutoSaveTimer,
                   [this] { AutoSaveTimerTick(); });
  fFileName = fileName.isEmpty() ? TKvApp::GetAppFileName(QStringLiteral(".log")) : fileName;
  // The Data Path header line appears only for the default file name in a redirected files folder.
  if (fileName.isEmpty() && TKvApp::AppFilesRedirected()) {
    fAppFilesPath = TKvApp::GetAppFilesPath();
  }
  fAppExePath = TKvApp::GetAppExePath();
  fAppStarted = QDateTime::currentDateTime();
  fAppInfo = TKvApp::GetAppInfo();
  fAppVersion = fAppInfo.FileVersion;
  fAppParams = TKvApp::GetCmdParams();
  fAppTitle = title;
  fAppUserPath = TKvApp::GetUserPath();

  // Defaults are set before Load: the 2000-line limit then trims the reloaded lines, and an entry
  // count of 0 keeps loading from triggering saves.
  SetEnabled(true);
  SetEntries(2000);
  SetAutoSaveEntries(0);
  SetAutoSaveInterval(15);
  SetAutoSave(true);
  // Runs after the defaults so the command line overrides them, and before Load so LOGENTRIES also
  // limits the reloaded lines.
  ApplyCmdLineOptions();

  Load();
  if (!fLog.empty()) Append(QString());  // separates this run from the earlier ones
  Add(QStringLiteral("Application \"%s\" starting (v%s)."), {fAppTitle, fAppVersion});
  for (int i = 1; i < fAppParams.size(); ++i) {
    // Starts at 1 to skip the program path at index 0.
    Add(QStringLiteral("Application command line param %d = \"%s.\""), {i, fAppParams[i].Param});
  }
  if (fAutoSave) {
    Add(QStringLiteral("Application log autosave enabled for %d minute intervals."),
        {fAutoSaveInterval});
  }
  Save();
  // The start lines were just saved, so they do not count toward the first hundred.
  fAutoSaveEntryCount = 0;
  SetAutoSaveEntries(100);
}

TKvAppLog::~TKvAppLog() {
  fAutoSaveTimer.stop();
  fEnabled = true;  // the final save happens even when saving was switched off
  Add(QStringLiteral("Application closing down."));
  Save();
}

void TKvAppLog::ApplyCmdLineOptions() {
  // A value that is not a count (a sign, an exponent, letters) changes nothing; the
  // application names such values to the operator. A switch without value keeps the current
  // figure (and, for LOGAUTOSAVE, switches timed saving on).
  for (const TKvAppCmdLineParam& p : fAppParams) {
    std::int32_t number = 0;
    // Parsed once for every parameter, whether or not its switch uses a number.
    const bool isCount = KvTryStrToCount(p.Value.toStdString(), number);
    if (p.Switch.compare(QStringLiteral("LOG"), Qt::CaseInsensitive) == 0) {
      // LOG with any other value, or none, changes nothing.
      if (p.Value.compare(QStringLiteral("ON"), Qt::CaseInsensitive) == 0) SetEnabled(true);
      if (p.Value.compare(QStringLiteral("OFF"), Qt::CaseInsensitive) == 0) SetEnabled(false);
    } else if (p.Switch.compare(QStringLiteral("LOGAUTOSAVE"), Qt::CaseInsensitive) == 0) {
      // For example, "-LOGAUTOSAVE=0" sets the interval, clamped to 1 minute, but turns timed
      // saving off because 0 is below 1.
      if (!isCount && !p.Value.isEmpty()) continue;
      const int minutes = isCount ? number : fAutoSaveInterval;
      SetAutoSaveInterval(minutes);
      SetAutoSave(minutes >= 1);
    } else if (p.Switch.compare(QStringLiteral("LOGENTRIES"), Qt::CaseInsensitive) == 0) {
      if (isCount) SetEntries(number);
    }
  }
}

void TKvAppLog::Add(TKvAppLogMsgType msgType, const QString& msg) {
  // Ids continue from the number that Load found in the file.
  ++fMsgLastId;
  TKvAppLogAddParams params;
  params.MsgId = fMsgLastId;
  params.Timestamp = QDateTime::currentDateTime();
  params.MsgType = msgType;
  params.MsgTypeStr = MsgTypeStr(msgType);
  params.Msg = msg;
  // Apostrophes keep the quoted field closed only by its final quote; CR LF is replaced before
  // lone CR and LF, so one break becomes one space.
  params.Msg.replace(u'"', u'\'');
  params.Msg.replace(kCrLf, QStringLiteral(" "));
  params.Msg.replace(u'\r', u' ');
  params.Msg.replace(u'\n', u' ');
  Append(QStringLiteral("%1,%2,%3,\"%4\"")
             .arg(params.MsgId)
             .arg(params.Timestamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                  params.MsgTypeStr, params.Msg));
  // The handler runs after the line is stored, even while saving is disabled.
  if (fOnAdd) fOnAdd(params);
}

void TKvAppLog::Append(const QString& line) {
  fLog.push_back(line);
  fLogModified = true;
  // With fEntries 0 nothing is trimmed; otherwise the oldest lines go first.
  if (fEntries > 0) {
    while (fLog.size() > static_cast<std::size_t>(fEntries)) fLog.pop_front();
  }
  if (fAutoSaveEntries > 0) {
    // Every fAutoSaveEntries-th line triggers a save; with count saving off the counter stays at
    // 0, so switching it on starts a fresh count.
    if (++fAutoSaveEntryCount >= fAutoSaveEntries) {
      fAutoSaveEntryCount = 0;
      Save();
    }
  } else {
    fAutoSaveEntryCount = 0;
  }
}

void TKvAppLog::AddException(TKvAppLogMsgType msgType, const QString& msg,
                             const std::exception& exc, bool recurse, bool stack) {
  if (!msg.isEmpty()) Add(msgType, QStringLiteral("%s (Exception details follow...)"), {msg});
  // The chain of nested exceptions, outermost first. The exception pointers keep each inner
  // exception alive while the next one is looked up.
  QStringList chain{QString::fromUtf8(exc.what())};
  std::vector<std::exception_ptr> keep;
  const std::exception* current = &exc;
  // The cap of 100 entries bounds a very long chain.
  while (recurse && current && chain.size() < 100) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(current);
    // The chain ends at an exception that carries no nested one.
    if (!nested || !nested->nested_ptr()) break;
    keep.push_back(nested->nested_ptr());
    current = nullptr;
    try {
      std::rethrow_exception(keep.back());
    } catch (const std::exception& inner) {
      chain << QString::fromUtf8(inner.what());
      current = &inner;
    } catch (...) {
      // current stays null here, so the loop ends after a thrown object that is no std::exception.
      chain << QStringLiteral("Unknown exception");
    }
  }
  if (chain.size() == 1) {
    Add(msgType, QStringLiteral("Exception: %s"), {chain[0]});
  } else {
    for (int i = 0; i < chain.size(); ++i) {
      // Each link of a chain is numbered, for example "Exception (2 of 3): ...".
      Add(msgType, QStringLiteral("Exception (%d of %d): %s"),
          {i + 1, static_cast<int>(chain.size()), chain[i]});
    }
  }
  // No stack trace is recorded with C++ exceptions.
  if (stack) Add(msgType, QStringLiteral("Exception Stack Trace: %s"), {QString()});
}

void TKvAppLog::AddException(TKvAppLogMsgType msgType, const QString& msg, std::exception_ptr exc,
                             bool recurse, bool stack) {
  // A null pointer logs nothing, not even `msg`.
  if (!exc) return;
  try {
    std::rethrow_exception(exc);
  } catch (const std::exception& e) {
    AddException(msgType, msg, e, recurse, stack);
  } catch (...) {
    // Wrapped so that objects that are no std::exception get the same line format.
    AddException(msgType, msg, std::runtime_error("Unknown exception"), recurse, stack);
  }
}

QString TKvAppLog::Header() const {
  QStringList h;
  h << kRule << (fAppTitle + QStringLiteral(" Application Log")).toUpper() << kRule;
  h << QStringLiteral("App Path        : ") + fAppExePath;
  h << QStringLiteral("App Started     : ") + DateTimeText(fAppStarted);
  h << QStringLiteral("App Version     : v") + fAppVersion;
  // The count includes the program path at index 0.
  h << QStringLiteral("App Cmd Line    : %1").arg(fAppParams.size());
  for (int i = 0; i < fAppParams.size(); ++i) {
    h << QStringLiteral("    Param[%1] = \"%2\"").arg(i).arg(fAppParams[i].Param);
  }
  h << QStringLiteral("User Path       : ") + fAppUserPath;
  if (!fAppFilesPath.isEmpty()) {
    h << QStringLiteral("Data Path       : ") + fAppFilesPath +
             QStringLiteral(" (the program folder is not writable)");
  }
  h << QStringLiteral("App Log Saved   : ") + DateTimeText(QDateTime::currentDateTime());
  // "of max 0" means no limit on the lines kept.
  h << QStringLiteral("App Log Entries : %1 (of max %2)").arg(fLog.size()).arg(fEntries);
  h << kRule << QString();
  // The empty last element makes the header end with a blank line after the rule.
  return h.join(kCrLf) + kCrLf;
}

bool TKvAppLog::Save() {
  // While disabled nothing is written and Modified stays set.
  if (!fEnabled) return true;
  QString text = Header();
  for (const QString& line : fLog) {
    text += line;
    text += kCrLf;
  }
  std::string error;
  if (!KvWriteFileAtomic(LocalPath(fFileName), text.toStdString(), error)) {
    fLastError = QString::fromStdString(error);
    // Reported once per outage: the line waits in memory and reaches the file with the first
    // save that succeeds; the retries in between (every hundred lines, every timer tick) stay
    // quiet rather than fill the log with the same complaint.
    if (!fSaveFailing) {
      // The flag is set before Add, so a save that the warning's own Append might trigger stays
      // quiet.
      fSaveFailing = true;
      Add(logWarning, QStringLiteral("The application log could not be saved: %s"), {fLastError});
    }
    return false;
  }
  // Success clears the flag, so the next outage is reported again.
  fLastError.clear();
  fSaveFailing = false;
  fLogModified = false;
  return true;
}

bool TKvAppLog::Load() {
  // On any failure the log stays empty and numbering restarts at 1.
  fLog.clear();
  fMsgLastId = 0;
  std::string text;
  std::string error;
  bool cut = false;
  const TKvReadFileResult result =
      KvReadFileTail(LocalPath(fFileName), kMaxLoadBytes, text, error, cut);
  fLastError = QString::fromStdString(error);
  if (result != TKvReadFileResult::Ok) return false;
  const std::vector<std::string> lines = KvLogEntryLines(text, cut);
  text = std::string();  // the file's bytes are no longer needed
  // Loading only fills memory: no count-triggered save may rewrite the file half-loaded.
  const int autoSaveEntries = std::exchange(fAutoSaveEntries, 0);
  // Append still trims to fEntries, so at most Entries reloaded lines stay in memory.
  for (const std::string& line : lines) Append(QString::fromStdString(line));
  fAutoSaveEntries = autoSaveEntries;
  fAutoSaveEntryCount = 0;
  // Numbering continues after the newest numbered line (a damaged last line is skipped).
  for (auto it = fLog.rbegin(); it != fLog.rend(); ++it) {
    // For example, lines numbered 40 and 41 followed by a damaged line give 41, and the next Add
    // writes 42.
    const int n = LineNumber(*it);
    if (n >= 0) {
      fMsgLastId = n;
      break;
    }
  }
  return true;
}

void TKvAppLog::RestartTimer() {
  fAutoSaveTimer.stop();
  // Starting again counts the full interval from now.
  if (fAutoSave) fAutoSaveTimer.start();
}

void TKvAppLog::SetEnabled(bool value) {
  fEnabled = value;
  fAutoSaveTimer.stop();
  // The timer runs only while logging is enabled and timed saving is on.
  if (fEnabled && fAutoSave) fAutoSaveTimer.start();
}

void TKvAppLog::SetAutoSave(bool value) {
  fAutoSave = value;
  RestartTimer();
}

void TKvAppLog::SetAutoSaveInterval(int minutes) {
  // Clamped to 1 through 35791 minutes so the millisecond product fits in an int; 0 becomes 1.
  fAutoSaveInterval = std::clamp(minutes, 1, kMaxIntervalMinutes);
  fAutoSaveTimer.setInterval(fAutoSaveInterval * 60000);
  RestartTimer();
}

void TKvAppLog::SetAutoSaveEntries(int value) {
  // Zero or a negative value turns count-triggered saving off.
  if (value <= 0) {
    fAutoSaveEntries = 0;
    fAutoSaveEntryCount = 0;
    return;
  }
  fAutoSaveEntries = value;
  // Lowering the count below the lines already counted saves at once, for example 40 counted and a
  // new limit of 30.
  if (fAutoSaveEntryCount >= value) {
    fAutoSaveEntryCount = 0;
    Save();
  }
}

void TKvAppLog::SetEntries(int value) {
  // Clamped to 0 through kMaxEntries; 0 means no limit, since trimming happens only above 0.
  fEntries = std::clamp(value, 0, kMaxEntries);
  if (fEntries > 0) {
    while (fLog.size() > static_cast<std::size_t>(fEntries)) fLog.pop_front();
  }
}

void TKvAppLog::AutoSaveTimerTick() {
  // The tick's own line is added first, so the saved file records it.
  Add(QStringLiteral("Autosaving application log (at %d minute intervals)."), {fAutoSaveInterval});
  if (fLogModified) Save();
  // The timed save covered the counted lines, so the count starts again.
  fAutoSaveEntryCount = 0;
  RestartTimer();
}

/*
 * Implements the framework part of the settings: a snapshot of the application taken at
 * construction, the Application section of the INI file, and remembered window placements.
 * Defaults, Load and Save each take the validation lock, run the virtual Do... step and then the
 * matching hook, and release the lock with EndValidate(true, ...), which sets it to zero whatever
 * its depth. A failed Load falls back to Defaults. Window records live in a map keyed by
 * upper-cased id; they are written as numbered sections and read back by scanning the file's
 * section names.
 */
#include "framework/KvAppSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <vector>

#include "framework/KvAppLog.h"

namespace {

const std::string kAppSection = "Application";

void LogLine(TKvAppLogMsgType level, const QString& fmt, std::initializer_list<TKvFormatArg> args) {
  // While AppLog is null, logging is skipped, so settings can be used before the log exists.
  if (AppLog) AppLog->Add(level, fmt, args);
}

void LogException(const QString& line, std::exception_ptr exc) {
  LogLine(logError, line, {});
  if (AppLog && exc) AppLog->AddException(logError, QString(), exc);
}

std::string Std(const QString& s) {
  return s.toStdString();
}
QString QStr(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TKvAppSettings::TKvAppSettings(const QString& title, const QString& iniFilename)
    : fAppStarted(QDateTime::currentDateTime()),
      fAppTitle(title),
      fIniFilename(iniFilename.isEmpty() ? TKvApp::GetAppFileName(QStringLiteral(".ini"))
                                         : iniFilename) {
  // These values are taken once here, and no code shown changes them afterwards.
  fAppInfo = TKvApp::GetAppInfo();
  fAppPathExe = TKvApp::GetAppExePath();
  fAppNameExe = TKvApp::GetAppExeName();
  fAppPathUser = TKvApp::GetUserPath();
  fAppParams = TKvApp::GetCmdParams();
}

QString TKvAppSettings::WindowSection(int index) {
  return QStringLiteral("%1\\Window(%2)").arg(QStr(kAppSection)).arg(index);
}

void TKvAppSettings::Defaults() {
  LogLine(logInfo, QStringLiteral("Applying default application settings."), {});
  BeginValidate();
  DoDefaults();
  if (fOnDefaults) fOnDefaults(this);
  // Force sets the lock to zero and suppress skips the pending run, so the Validate below runs
  // once, after the hook.
  EndValidate(true, true);
  Validate();
}

bool TKvAppSettings::Load() {
  LogLine(logInfo, QStringLiteral("Loading application settings from \"%s\"."), {fIniFilename});
  BeginValidate();
  bool success = false;
  try {
    TKvIniFile ini(QFile::encodeName(fIniFilename).toStdString());
    // An unreadable file becomes an exception carrying the INI error text, and the catch below
    // handles it like any other failure.
    if (!ini.Loaded()) throw std::runtime_error(ini.LastError());
    success = DoLoad(ini);
    // The hook can clear success to reject what was read.
    if (fOnLoad) fOnLoad(this, ini, success);
  } catch (...) {
    LogException(QStringLiteral("An error occured while loading the application settings."),
                 std::current_exception());
    success = false;
  }
  EndValidate(true, true);
  if (success) {
    Validate();
  } else {
    // Defaults validates by itself, so only the success branch calls Validate directly.
    Defaults();
  }
  return success;
}

bool TKvAppSettings::Save() {
  LogLine(logInfo, QStringLiteral("Saving application settings to \"%s\"."), {fIniFilename});
  BeginValidate();
  Store();
  // With pending set, the unsuppressed release runs Validate after Store, before anything is
  // written.
  fValidatePending = true;
  EndValidate(true, false);
  bool success = true;
  try {
    TKvIniFile ini(QFile::encodeName(fIniFilename).toStdString());
    // A hook that clears success skips DoSave; the file is still written below with whatever the
    // hook put into ini.
    if (fOnSave) fOnSave(this, ini, success);
    if (success) success = DoSave(ini);
    // What was written goes to the file in one piece. After an exception nothing is written,
    // so the file never holds half an update.
    if (!ini.Save()) throw std::runtime_error(ini.LastError());
  } catch (...) {
    LogException(QStringLiteral("An error occured while saving the application settings."),
                 std::current_exception());
    success = false;
  }
  return success;
}

void TKvAppSettings::Store() {
  DoStore();
  if (fOnStore) fOnStore(this);
}

void TKvAppSettings::Validate() {
  if (fValidateLock > 0) {
    fValidatePending = true;
    return;
  }
  fValidatePending = false;
  DoValidate();
  if (fOnValidate) fOnValidate(this);
}

void TKvAppSettings::BeginValidate() {
  ++fValidateLock;
}

void TKvAppSettings::EndValidate(bool force, bool supress) {
  // Example: lock 2 with a pending request; EndValidate() brings it to 1 and waits, and a second
  // call brings it to 0 and runs Validate. Extra calls never take the lock below zero.
  fValidateLock = force ? 0 : std::max(0, fValidateLock - 1);
  if (!supress && fValidateLock == 0 && fValidatePending) Validate();
}

void TKvAppSettings::DoDefaults() {
  fUserName = QStringLiteral("Unknown");
  fUserCompany.clear();
  fAppWindows.clear();
}

bool TKvAppSettings::DoLoad(TKvIniFile& ini) {
  fUserName = QStr(ini.ReadString(kAppSection, "UserName", "Unknown"));
  fUserCompany = QStr(ini.ReadString(kAppSection, "UserCompany", ""));
  const int count = ini.ReadInteger(kAppSection, "Windows", 0);
  fAppWindows.clear();
  // Window sections 0 .. count-1, in order. Only the sections present in the file are
  // visited (an absent one would read an empty Id and be skipped anyway), so a damaged count
  // such as 2000000000 costs nothing.
  static const QRegularExpression pattern(QStringLiteral("^Application\\\\Window\\((\\d+)\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
  std::vector<int> indexes;
  for (const std::string& section : ini.ReadSections()) {
    const QRegularExpressionMatch m = pattern.match(QStr(section));
    bool ok = false;
    const int index = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
    // Only canonical indexes below Windows are kept. toInt fails on overflow, and the round-trip
    // test drops forms such as Window(007), which WindowSection(7) would not name. Sections left
    // from a larger earlier save stay in the file but are ignored here.
    if (ok && index < count && QString::number(index) == m.captured(1)) indexes.push_back(index);
  }
  std::sort(indexes.begin(), indexes.end());
  for (int index : indexes) {
    const std::string section = Std(WindowSection(index));
    TKvAppWindowInfo info;
    // Ids are upper-cased like WindowStore's keys. A section with no Id is skipped, and a later
    // section with the same Id replaces an earlier one.
    info.Id = QStr(ini.ReadString(section, "Id", "")).toUpper();
    if (info.Id.isEmpty()) continue;
    info.Valid = ini.ReadBool(section, "Valid", false);
    info.Top = ini.ReadInteger(section, "Top", 0);
    info.Left = ini.ReadInteger(section, "Left", 0);
    info.Width = ini.ReadInteger(section, "Width", 0);
    info.Height = ini.ReadInteger(section, "Height", 0);
    info.State = ini.ReadInteger(section, "State", 0);
    fAppWindows.insert(info.Id, info);
  }
  return true;
}

bool TKvAppSettings::DoSave(TKvIniFile& ini) {
  // Sections are numbered from 0 in the map's key order, so the indexes after a load and save can
  // differ from those in the old file.
  ini.WriteInteger(kAppSection, "Windows", static_cast<int>(fAppWindows.size()));
  int index = 0;
  for (const TKvAppWindowInfo& info : fAppWindows) {
    const std::string section = Std(WindowSection(index++));
    ini.WriteString(section, "Id", Std(info.Id));
    ini.WriteBool(section, "Valid", info.Valid);
    ini.WriteInteger(section, "Top", info.Top);
    ini.WriteInteger(section, "Left", info.Left);
    ini.WriteInteger(section, "Width", info.Width);
    ini.WriteInteger(section, "Height", info.Height);
    ini.WriteInteger(section, "State", info.State);
  }
  return true;
}

bool TKvAppSettings::WindowStore(const QString& id, TKvAppWindow* window) {
  if (id.isEmpty() || !window) return false;
  const QRect rect = window->NormalRect();
  TKvAppWindowInfo info;
  info.Id = id.toUpper();
  info.Valid = true;
  info.Top = rect.top();
  info.Left = rect.left();
  info.Width = rect.width();
  info.Height = rect.height();
  info.State = static_cast<int>(window->State());
  fAppWindows.insert(info.Id, info);
  return true;
}

bool TKvAppSettings::WindowApply(const QString& id, TKvAppWindow* window) {
  const auto it = fAppWindows.constFind(id.toUpper());
  if (!window || it == fAppWindows.constEnd()) return false;
  const QRect desktop = window->DesktopRect();
  TKvAppWindowInfo info = *it;
  if (!info.Valid) {
    window->Centre();
    return false;
  }
  // A non-positive size falls back to the window's current size.
  if (info.Width <= 0) info.Width = window->Size().width();
  if (info.Height <= 0) info.Height = window->Size().height();
  // 64-bit arithmetic: the values come from a file and may be anything.
  std::int64_t left = info.Left;
  std::int64_t top = info.Top;
  std::int64_t width = info.Width;
  std::int64_t height = info.Height;
  const std::int64_t right = std::int64_t{desktop.x()} + desktop.width();
  const std::int64_t bottom = std::int64_t{desktop.y()} + desktop.height();
  // Example: desktop x 0, width 1920. With left 1800 and width 400 the window ends at 2200, so
  // left becomes 1520. With width 2500, left becomes -580, then left is clamped to 0 and width to
  // 1920.
  if (left + width > right) left = right - width;
  if (top + height > bottom) top = bottom - height;
  if (left < desktop.x()) {
    left = desktop.x();
    width = std::min<std::int64_t>(width, desktop.width());
  }
  if (top < desktop.y()) {
    top = desktop.y();
    height = std::min<std::int64_t>(height, desktop.height());
  }
  window->SetNormalRect(QRect(static_cast<int>(left), static_cast<int>(top),
                              static_cast<int>(width), static_cast<int>(height)));
  // A window is never restored minimised; a state the file should not hold counts as normal.
  const TKvWindowState state = info.State == static_cast<int>(TKvWindowState::Maximised)
                                   ? TKvWindowState::Maximised
                                   : TKvWindowState::Normal;
  window->SetState(state);
  return true;
}

#pragma once
// The base of the application's persistent settings.
//
// It keeps a snapshot of the running application taken when it is created, owns the name of
// the application's INI file, reads and writes the framework section of that file (user
// name, company, remembered window placements), and runs the protocol of defaults, load,
// store, validate and save under a validation lock. A descendant adds its own sections by
// overriding DoDefaults, DoLoad, DoSave, DoStore and DoValidate (calling the base first);
// the application hooks in through the matching On... events.
//
// Loading and saving go through TKvIniFile: keys the program does not write survive a save,
// and a save writes the whole file at once or not at all, so an error while saving never
// leaves a half-updated file.

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/KvApp.h"
#include "framework/KvAppWindow.h"
#include "util/KvIniFile.h"

using TKvNotifyEvent = std::function<void(QObject* sender)>;
using TKvAppIniFileEvent = std::function<void(QObject* sender, TKvIniFile& ini, bool& success)>;

class TKvAppSettings : public QObject {
 public:
  // Takes the snapshot of the application. `iniFilename` empty: the executable's name with
  // ".ini" in the application's files folder (TKvApp::GetAppFilesPath).
  explicit TKvAppSettings(const QString& title, const QString& iniFilename = QString());
  ~TKvAppSettings() override = default;

  void Defaults();
  // Reads the INI file; on failure applies the defaults and returns false.
  bool Load();
  // Stores, validates and writes the INI file. False when a hook vetoed or failed, or the
  // file could not be written (the old file then stays as it was).
  bool Save();
  void Store();
  void Validate();
  void BeginValidate();
  void EndValidate(bool force = false, bool supress = false);

  // Moves and sizes a window to its remembered placement; false (and nothing changed) without
  // a record or window, false after centring the window for a record that is not valid.
  bool WindowApply(const QString& id, TKvAppWindow* window);
  // Remembers a window's current placement; false for an empty id or no window.
  bool WindowStore(const QString& id, TKvAppWindow* window);

  const TKvAppInfo& AppInfo() const { return fAppInfo; }
  const QString& AppNameExe() const { return fAppNameExe; }
  const TKvAppCmdLineParams& AppParams() const { return fAppParams; }
  const QString& AppPathExe() const { return fAppPathExe; }
  const QString& AppPathUser() const { return fAppPathUser; }
  const QDateTime& AppStarted() const { return fAppStarted; }
  const QString& AppTitle() const { return fAppTitle; }
  // Remembered windows by upper-cased identifier.
  const QMap<QString, TKvAppWindowInfo>& AppWindows() const { return fAppWindows; }

  const QString& IniFilename() const { return fIniFilename; }
  void SetIniFilename(const QString& value) { fIniFilename = value; }
  const QString& UserName() const { return fUserName; }
  void SetUserName(const QString& value) { fUserName = value; }
  const QString& UserCompany() const { return fUserCompany; }
  void SetUserCompany(const QString& value) { fUserCompany = value; }
  int ValidateLock() const { return fValidateLock; }
  bool ValidatePending() const { return fValidatePending; }

  void SetOnDefaults(TKvNotifyEvent e) { fOnDefaults = std::move(e); }
  void SetOnLoad(TKvAppIniFileEvent e) { fOnLoad = std::move(e); }
  void SetOnSave(TKvAppIniFileEvent e) { fOnSave = std::move(e); }
  void SetOnStore(TKvNotifyEvent e) { fOnStore = std::move(e); }
  void SetOnValidate(TKvNotifyEvent e) { fOnValidate = std::move(e); }

  // Name of window section `index`: "Application\Window(index)".
  static QString WindowSection(int index);

 protected:
  virtual void DoDefaults();
  virtual bool DoLoad(TKvIniFile& ini);
  virtual bool DoSave(TKvIniFile& ini);
  virtual void DoStore() {}
  virtual void DoValidate() {}

 private:
  TKvAppInfo fAppInfo;
  QString fAppNameExe;
  TKvAppCmdLineParams fAppParams;
  QString fAppPathExe;
  QString fAppPathUser;
  QDateTime fAppStarted;
  QString fAppTitle;
  QMap<QString, TKvAppWindowInfo> fAppWindows;
  TKvNotifyEvent fOnDefaults;
  TKvAppIniFileEvent fOnLoad;
  TKvAppIniFileEvent fOnSave;
  TKvNotifyEvent fOnStore;
  TKvNotifyEvent fOnValidate;
  QString fIniFilename;
  QString fUserName;
  QString fUserCompany;
  int fValidateLock = 0;
  bool fValidatePending = false;
};

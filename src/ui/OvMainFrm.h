#pragma once
// The program's only top-level window. It creates the application object and destroys it,
// creates the seven tab pages and hands them to the page manager, offers the serial
// connection controls, shows or hides pages according to the connection and the beacon's
// settings, and logs a selection of received reports as CSV lines to a file chosen by the
// operator (the transceiver log). A menu bar offers the same and the pages with their keys; a
// status bar shows the link, the beacon and whether the log and a recording run.

#include <QMainWindow>
#include <memory>

#include "core/OvApp.h"
#include "framework/KvAppNotifier.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvCmdHandlers.h"
#include "ui/OvFormEvents.h"
#include "ui/OvWindowPlacement.h"
#include "ui/OvXcvrLog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TOvAppPage;
class TOvCaptureControl;
class TOvAppPageAcoustic;
class TOvAppPageDAT;
class TOvAppPageJournal;
class TOvAppPageManager;
class TOvAppPageSettings;
class TOvAppPageStatus;
class TOvAppPageUsblFix;
class TOvAppPageUsblSignal;
class TOvDropDownCombo;
class TOvMainStatus;
class TOvPromptBox;
class TKvPrompt;

class TOvMainFrm : public QMainWindow, public TOvFormEvents {
  Q_OBJECT
 public:
  // The identifier of the window's remembered placement.
  static constexpr const char* kWindowId = "Main";

  // `files` names the INI and log files (empty: the usual places next to the executable).
  explicit TOvMainFrm(const TOvAppFiles& files = TOvAppFiles(), QWidget* parent = nullptr);
  // Closes the port, saves the settings (with the window's placement), closes the
  // transceiver log, frees the pages and then the application object.
  ~TOvMainFrm() override;

  // The pages' area at the first size; the window adds its menu and status bars to it.
  static constexpr int kClientWidth = 891;
  static constexpr int kClientHeight = 414;

  // Brings every control in line with the state of the link, the log and the beacon.
  void UpdateControls();

  // Refills the port list from the system's ports (and "SIM"), sorted.
  void UpdatePortList();
  void UpdatePortCombo();
  void UpdateBaudCombo();

  // Starts the transceiver log on a file (what confirming the save dialog does). False, with
  // an error box naming the file and the reason, when the file cannot be created.
  bool LogStart(const QString& fileName);
  bool LogActive() const { return fLog.Active(); }
  const QString& LogFilename() const { return fLog.FileName(); }

  TOvAppPageManager* PageManager() const { return fPageManager.get(); }
  TOvPromptBox* Prompt() const { return fPrompt.get(); }

  // Controls, named as their objectName.
  QTabWidget* uTabPages = nullptr;
  QFrame* pnlToolbar = nullptr;
  QGroupBox* grpComms = nullptr;
  QPushButton* uCommsOpenBtn = nullptr;
  QPushButton* uCommsCloseBtn = nullptr;
  TOvDropDownCombo* uCommsPortCombo = nullptr;
  QComboBox* uCommsBaudCombo = nullptr;
  QCheckBox* uCommsReconnectChk = nullptr;
  QGroupBox* grpLog = nullptr;
  QPushButton* uLogStartBtn = nullptr;
  QPushButton* uLogStopBtn = nullptr;
  QLabel* imgLogo = nullptr;
  // The link's state: open (port and baud), down and waiting to reconnect, or closed.
  QLabel* uLinkStateLbl = nullptr;
  QFileDialog* uLogSaveDialog = nullptr;
  TOvCaptureControl* uCaptureControl = nullptr;
  TOvMainStatus* uStatusBar = nullptr;

  // Menu commands, named as their objectName ("actFileQuit", "actViewPage1" ...).
  QAction* actFileLoadSettings = nullptr;
  QAction* actFileSaveSettings = nullptr;
  QAction* actFileXcvrLog = nullptr;
  QAction* actFileRecord = nullptr;
  QAction* actFileReplay = nullptr;
  QAction* actFileNavigation = nullptr;
  QAction* actFileQuit = nullptr;
  QList<QAction*> actViewPages;  // in tab order, Ctrl+1 to Ctrl+7
  QAction* actViewNextPage = nullptr;
  QAction* actViewPrevPage = nullptr;
  QAction* actHelpShortcuts = nullptr;
  QAction* actHelpAbout = nullptr;

  // Shows the next (step 1) or previous (step -1) visible tab, wrapping round.
  void SelectNextPage(int step);
  // The text of the keyboard shortcuts box and of the About box.
  QString ShortcutsText() const;
  QString AboutText() const;
  // Brings the status bar in line with the link, the beacon, the log and the recorder.
  void UpdateStatusBar();

  // The last entry of the port list: choosing it asks for a capture file to replay.
  static constexpr const char* kReplayPortEntry = "Replay...";

  // The pages, in creation order.
  TOvAppPageJournal* fFormJournal = nullptr;
  TOvAppPageSettings* fFormSettings = nullptr;
  TOvAppPageStatus* fFormStatus = nullptr;
  TOvAppPageAcoustic* fFormAcoustic = nullptr;
  TOvAppPageDAT* fFormDAT = nullptr;
  TOvAppPageUsblFix* fFormFix = nullptr;
  TOvAppPageUsblSignal* fFormUsbl = nullptr;

 protected:
  // After a repaint, clears the vector state painting leaves behind (see OvVectorState.h).
  bool event(QEvent* event) override;

 private slots:
  void uCommsOpenBtnClick();
  void uCommsCloseBtnClick();
  void uCommsPortComboDropDown();
  void uCommsPortComboChange();
  void uCommsBaudComboChange();
  void uCommsReconnectChkClick(bool checked);
  void uTabPagesChange(int index);
  void uLogStartBtnClick();
  void uLogStopBtnClick();

 private:
  void BuildControls();
  void BuildMenus();
  void BuildViewMenu();
  void UpdateMenus();
  void CreatePages();
  void NotifyHandler(TKvAppNotification& notification);
  void LogCmdMsg(const TOvCmdMsgRx& msg);
  // The folder the transceiver log's save dialog starts in.
  static QString LogSaveFolder();
  void LogStop();
  void UpdateLinkState();

  bool fDestroyed = false;
  QMenu* fViewMenu = nullptr;
  std::unique_ptr<TOvPromptBox> fPrompt;
  std::unique_ptr<TOvApp> fApp;
  TOvCmdHandlers fCmdHandlers;  // on fApp's processor: removed before fApp goes
  TKvPrompt* fPreviousPrompt = nullptr;
  TOvWindowPlacement fPlacement{this};
  std::unique_ptr<TOvAppPageManager> fPageManager;
  TOvXcvrLog fLog;
};

#pragma once
// The program's only top-level window. It creates the application object and destroys it,
// creates the seven tab pages and hands them to the page manager, offers the serial
// connection controls, shows or hides pages according to the connection and the beacon's
// settings, and logs a selection of received reports as CSV lines to a file chosen by the
// operator (the transceiver log).

#include <QWidget>
#include <memory>

#include "core/OvApp.h"
#include "framework/KvAppNotifier.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvFormEvents.h"
#include "ui/OvWindowPlacement.h"
#include "ui/OvXcvrLog.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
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
class TOvPromptBox;
class TKvPrompt;

class TOvMainFrm : public QWidget, public TOvFormEvents {
  Q_OBJECT
 public:
  // The identifier of the window's remembered placement.
  static constexpr const char* kWindowId = "Main";

  // `files` names the INI and log files (empty: the usual places next to the executable).
  explicit TOvMainFrm(const TOvAppFiles& files = TOvAppFiles(), QWidget* parent = nullptr);
  // Closes the port, saves the settings (with the window's placement), closes the
  // transceiver log, frees the pages and then the application object.
  ~TOvMainFrm() override;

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
  QTabWidget* uTabPages;
  QFrame* pnlToolbar;
  QGroupBox* grpComms;
  QPushButton* uCommsOpenBtn;
  QPushButton* uCommsCloseBtn;
  TOvDropDownCombo* uCommsPortCombo;
  QComboBox* uCommsBaudCombo;
  QCheckBox* uCommsReconnectChk;
  QGroupBox* grpLog;
  QPushButton* uLogStartBtn;
  QPushButton* uLogStopBtn;
  QLabel* imgLogo;
  // The link's state: open (port and baud), down and waiting to reconnect, or closed.
  QLabel* uLinkStateLbl;
  QFileDialog* uLogSaveDialog;
  TOvCaptureControl* uCaptureControl;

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
  void CreatePages();
  void NotifyHandler(TKvAppNotification& notification);
  void LogCmdMsg(const TOvCmdProcExecuteParams& params);
  void LogStop();
  void UpdateLinkState();

  bool fDestroyed = false;
  std::unique_ptr<TOvPromptBox> fPrompt;
  std::unique_ptr<TOvApp> fApp;
  TKvPrompt* fPreviousPrompt = nullptr;
  TOvWindowPlacement fPlacement{this};
  std::unique_ptr<TOvAppPageManager> fPageManager;
  TOvXcvrLog fLog;
};

#include "ui/OvMainFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "core/OvComPortSwitch.h"
#include "core/OvComPorts.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvAppPageDAT.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvAppPageManager.h"
#include "ui/OvAppPageSettings.h"
#include "ui/OvAppPageStatus.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvAppPageUsblSignal.h"
#include "ui/OvCaptureControl.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvLogo.h"
#include "ui/OvMainStatus.h"
#include "ui/OvPromptBox.h"
#include "ui/OvRecentFolders.h"
#include "ui/OvVectorState.h"
#include "ui/OvWidgets.h"
#include "util/KvComPort.h"
#include "util/KvFormat.h"

namespace {

constexpr int kToolbarHeight = 58;
constexpr const char* kXcvrLogFolderKind = "XcvrLog";

const char* const kBaudRates[] = {"4800", "9600", "19200", "57600", "115200"};

// The reports the transceiver log records, in the order their handlers are registered.
const EOvCmdId kLoggedCmds[] = {
    EOvCmdId::XCVR_RX_ERROR, EOvCmdId::XCVR_RX_MSG,  EOvCmdId::XCVR_RX_REQ,
    EOvCmdId::XCVR_RX_RESP,  EOvCmdId::XCVR_TX_MSG,  EOvCmdId::XCVR_FIX,
    EOvCmdId::XCVR_USBL,     EOvCmdId::XCVR_ANALYSE, EOvCmdId::STATUS_STATE};

// The notifications the window follows. Besides closing, opening counts too: a port the
// link reopens by itself must show as open at once, not only when the beacon has answered.
const TKvAppNotifyCode kWindowCodes[] = {OV_NOTIFY_SETTINGS_STORE,  OV_NOTIFY_SETTINGS_APPLY,
                                         OV_NOTIFY_COMMS_CONNECTED, OV_NOTIFY_COMMS_DISCONNECTED,
                                         OV_NOTIFY_BEACON_INFO,     OV_NOTIFY_BEACON_SETTINGS};

QPushButton* MakeToggle(const QString& text, const char* name, QButtonGroup* group) {
  auto* button = new QPushButton(text);
  button->setObjectName(QLatin1String(name));
  button->setCheckable(true);
  // A click does not take the focus, whose frame would hide the button's down state.
  button->setFocusPolicy(Qt::TabFocus);
  // As wide as its text needs: the tool bar holds several groups side by side.
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Close")) + 18);
  group->addButton(button);
  return button;
}

}  // namespace

TOvMainFrm::TOvMainFrm(const TOvAppFiles& files, QWidget* parent)
    : QMainWindow(parent), fPrompt(std::make_unique<TOvPromptBox>(this)) {
  setObjectName(QStringLiteral("OvMainFrm"));
  // Boxes raised anywhere below the window open over it, without a nested event loop.
  fPreviousPrompt = KvSetPrompt(fPrompt.get());
  BuildControls();

  // The application object first: it loads the settings the rest depends on.
  fApp = std::make_unique<TOvApp>(files);

  // The pages keep their designed area; the menu and status bars come on top of it. The
  // smallest size is what the layouts need, so nothing is ever squeezed below its minimum.
  BuildMenus();
  resize(kClientWidth,
         kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  fPlacement.Centre();
  OvApp->Settings()->WindowApply(QLatin1String(kWindowId), &fPlacement);

  for (TKvAppNotifyCode code : kWindowCodes)
    AppNotifier->RegisterHandler(this, code, TKvAppNotifyHandler(this, &TOvMainFrm::NotifyHandler));
  fDestroyed = false;

  const TKvAppSettings* settings = OvApp->Settings();
  setWindowTitle(
      QStringLiteral("%1 (v%2)").arg(settings->AppTitle(), settings->AppInfo().FileVersion));
  setWindowIcon(QIcon(TOvLogo::Pixmap(64)));

  CreatePages();
  BuildViewMenu();
  connect(fApp.get(), &TOvApp::LinkStateChanged, this, &TOvMainFrm::UpdateLinkState);
  UpdateLinkState();

  FormEventsEnable(true);
  FormEventsDisable();
  UpdatePortList();
  UpdateControls();
  FormEventsEnable(true);

  for (EOvCmdId cid : kLoggedCmds)
    fCmdHandlers.On<TOvCmdMsgRx>(cid, [this](const TOvCmdMsgRx& msg) { LogCmdMsg(msg); });
  // Field texts are made only where they are used: by the journal when an entry is looked at,
  // by the transceiver log for the reports it writes.
  OvApp->CmdProc()->SetRecordsFields(false);

  AppNotifier->Notify(OV_NOTIFY_SETTINGS_APPLY, this);

  // The program connects to the stored port at start. Queued, so that a failure's error box
  // opens over the window once it is shown.
  QMetaObject::invokeMethod(
      this,
      [] {
        if (OvApp) OvApp->CommsConnect();
      },
      Qt::QueuedConnection);
}

TOvMainFrm::~TOvMainFrm() {
  OvApp->CommsDisconnect();
  OvApp->Settings()->Save();
  LogStop();
  fDestroyed = true;
  fPageManager.reset();
  AppNotifier->UnregisterHandler(this);
  fCmdHandlers.Clear();
  fApp.reset();
  fPrompt->CloseAll();
  KvSetPrompt(fPreviousPrompt);
}

bool TOvMainFrm::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // The window's widgets are painted while it handles an update request.
  if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
    OvClearUpperVectorState();
  return handled;
}

void TOvMainFrm::BuildControls() {
  uTabPages = new QTabWidget;
  uTabPages->setObjectName(QStringLiteral("uTabPages"));

  OV_NEW(grpComms, QGroupBox, QStringLiteral("Communications..."));
  auto* commsGroup = new QButtonGroup(this);
  uCommsOpenBtn = MakeToggle(QStringLiteral("&Open"), "uCommsOpenBtn", commsGroup);
  uCommsCloseBtn = MakeToggle(QStringLiteral("&Close"), "uCommsCloseBtn", commsGroup);
  uCommsPortCombo = new TOvDropDownCombo;
  uCommsPortCombo->setObjectName(QStringLiteral("uCommsPortCombo"));
  // Editable, so that a device not listed (a pseudo-terminal) can be typed by its path.
  uCommsPortCombo->setEditable(true);
  uCommsPortCombo->setInsertPolicy(QComboBox::NoInsert);
  uCommsPortCombo->setMinimumContentsLength(8);
  uCommsPortCombo->setToolTip(
      QStringLiteral("Serial port; type a device path (such as /dev/pts/3) that is not listed"));
  uCommsPortCombo->addItem(QStringLiteral("COM1"));
  uCommsBaudCombo = new QComboBox;
  uCommsBaudCombo->setObjectName(QStringLiteral("uCommsBaudCombo"));
  for (const char* rate : kBaudRates) uCommsBaudCombo->addItem(QLatin1String(rate));
  OV_NEW(uCommsReconnectChk, QCheckBox, QStringLiteral("Reconnect"));
  uCommsReconnectChk->setToolTip(
      QStringLiteral("Reopen the port once a second after it fails while open"));
  auto* comms = new QHBoxLayout(grpComms);
  comms->setContentsMargins(6, 2, 6, 4);
  comms->setSpacing(4);
  for (QWidget* w : std::initializer_list<QWidget*>{uCommsOpenBtn, uCommsCloseBtn, uCommsPortCombo,
                                                    uCommsBaudCombo, uCommsReconnectChk})
    comms->addWidget(w);

  OV_NEW(grpLog, QGroupBox, QStringLiteral("Xcvr Logging..."));
  auto* logGroup = new QButtonGroup(this);
  uLogStartBtn = MakeToggle(QStringLiteral("&Start"), "uLogStartBtn", logGroup);
  uLogStopBtn = MakeToggle(QStringLiteral("Sto&p"), "uLogStopBtn", logGroup);
  uLogStopBtn->setChecked(true);
  auto* log = new QHBoxLayout(grpLog);
  log->setContentsMargins(6, 2, 6, 4);
  log->addWidget(uLogStartBtn);
  log->addWidget(uLogStopBtn);

  imgLogo = new QLabel;
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setPixmap(TOvLogo::Pixmap(kToolbarHeight - 12));
  // The logo gives way first on a narrow window: the controls keep their room.
  imgLogo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  imgLogo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  pnlToolbar = new QFrame;
  pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
  pnlToolbar->setFixedHeight(kToolbarHeight);
  auto* toolbar = new QHBoxLayout(pnlToolbar);
  toolbar->setContentsMargins(6, 0, 6, 4);
  toolbar->addWidget(grpComms);
  toolbar->addWidget(grpLog);
  uCaptureControl = new TOvCaptureControl;
  toolbar->addWidget(uCaptureControl);
  toolbar->addStretch(1);
  toolbar->addWidget(imgLogo);

  auto* central = new QWidget;
  central->setObjectName(QStringLiteral("uCentral"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* tabs = new QVBoxLayout;
  tabs->setContentsMargins(12, 6, 12, 0);
  tabs->addWidget(uTabPages);
  layout->addLayout(tabs, 1);
  layout->addWidget(pnlToolbar);
  // The link's state leads the status bar.
  uLinkStateLbl = new QLabel;
  uLinkStateLbl->setObjectName(QStringLiteral("uLinkStateLbl"));
  uLinkStateLbl->setContentsMargins(4, 0, 4, 0);
  uStatusBar = new TOvMainStatus;
  uStatusBar->insertWidget(0, uLinkStateLbl);
  setStatusBar(uStatusBar);

  // Made in the folder it starts in (below): a file dialog reads its first folder at once, and
  // the working folder may hold thousands of files.
  OV_NEW(uLogSaveDialog, QFileDialog, this, QStringLiteral("Save Transceiver Log"),
         LogSaveFolder());
  uLogSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  uLogSaveDialog->setFileMode(QFileDialog::AnyFile);
  uLogSaveDialog->setDefaultSuffix(QStringLiteral("csv"));
  uLogSaveDialog->setNameFilters(
      {QStringLiteral("All Files (*)"), QStringLiteral("Comma Seperated Variables (*.csv)")});
  uLogSaveDialog->selectNameFilter(QStringLiteral("Comma Seperated Variables (*.csv)"));
  uLogSaveDialog->setSizeGripEnabled(true);
  TOvRecentFolders::Follow(uLogSaveDialog, QLatin1String(kXcvrLogFolderKind));

  connect(uCommsOpenBtn, &QPushButton::clicked, this, &TOvMainFrm::uCommsOpenBtnClick);
  connect(uCommsCloseBtn, &QPushButton::clicked, this, &TOvMainFrm::uCommsCloseBtnClick);
  connect(uCommsPortCombo, &TOvDropDownCombo::DropDown, this, &TOvMainFrm::uCommsPortComboDropDown);
  connect(uCommsPortCombo, &QComboBox::activated, this, &TOvMainFrm::uCommsPortComboChange);
  connect(uCommsPortCombo->lineEdit(), &QLineEdit::editingFinished, this,
          &TOvMainFrm::uCommsPortComboChange);
  connect(uCommsBaudCombo, &QComboBox::currentIndexChanged, this,
          &TOvMainFrm::uCommsBaudComboChange);
  connect(uCommsReconnectChk, &QCheckBox::clicked, this, &TOvMainFrm::uCommsReconnectChkClick);
  connect(uTabPages, &QTabWidget::currentChanged, this, &TOvMainFrm::uTabPagesChange);
  connect(uLogStartBtn, &QPushButton::clicked, this, &TOvMainFrm::uLogStartBtnClick);
  connect(uLogStopBtn, &QPushButton::clicked, this, &TOvMainFrm::uLogStopBtnClick);
  connect(uLogSaveDialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { LogStart(file); });
  connect(uLogSaveDialog, &QFileDialog::rejected, this, &TOvMainFrm::UpdateControls);
}

void TOvMainFrm::CreatePages() {
  fFormJournal = OvCreatePage<TOvAppPageJournal>();
  fFormSettings = OvCreatePage<TOvAppPageSettings>();
  fFormStatus = OvCreatePage<TOvAppPageStatus>();
  fFormAcoustic = OvCreatePage<TOvAppPageAcoustic>();
  fFormDAT = OvCreatePage<TOvAppPageDAT>();
  fFormFix = OvCreatePage<TOvAppPageUsblFix>();
  fFormUsbl = OvCreatePage<TOvAppPageUsblSignal>();

  fPageManager = std::make_unique<TOvAppPageManager>(uTabPages);
  // The tab order differs from the creation order in the last two.
  for (TOvAppPage* page : std::initializer_list<TOvAppPage*>{
           fFormJournal, fFormSettings, fFormStatus, fFormAcoustic, fFormDAT, fFormUsbl, fFormFix})
    fPageManager->Add(page);
  fPageManager->Select(fFormJournal);
}

void TOvMainFrm::NotifyHandler(TKvAppNotification& notification) {
  if (notification.Code == OV_NOTIFY_SETTINGS_STORE) {
    OvApp->Settings()->WindowStore(QLatin1String(kWindowId), &fPlacement);
    return;
  }
  UpdateControls();
}

void TOvMainFrm::UpdateControls() {
  if (!OvApp || !fPageManager) return;
  TOvFormEventsBlock block(*this);
  const bool open = OvApp->ComPort()->Connected();
  uCommsOpenBtn->setChecked(open);
  uCommsCloseBtn->setChecked(!open);
  uCommsPortCombo->setEnabled(!open);
  uCommsBaudCombo->setEnabled(!open);
  uCommsReconnectChk->setChecked(OvApp->Settings()->AutoReconnect());
  UpdatePortCombo();
  UpdateBaudCombo();

  uLogStartBtn->setChecked(fLog.Active());
  uLogStopBtn->setChecked(!fLog.Active());

  // While a failed port is awaited the pages keep their last readings.
  const bool valid = OvApp->BeaconShown();
  const TOvCmdSettings& beacon = OvApp->BeaconSettings();
  const struct {
    TOvAppPage* Page;
    bool Visible;
  } visibility[] = {
      {fFormJournal, true},
      {fFormSettings, valid},
      {fFormStatus, valid},
      {fFormAcoustic, valid},
      {fFormDAT, valid},
      {fFormUsbl, valid && beacon.XcvrUsblSignalMsgs},
      {fFormFix, valid && beacon.XcvrUsblFixMsgs},
  };
  for (const auto& v : visibility) fPageManager->SetVisibleForm(v.Page, v.Visible);
  UpdateMenus();
  UpdateStatusBar();
  UpdateLinkState();
}

void TOvMainFrm::UpdateLinkState() {
  if (!OvApp) return;
  const TOvLinkState state = OvApp->LinkState();
  uLinkStateLbl->setText(QString::fromStdString(OvLinkStateText(state)));
  // A link that is down while the operator expects it open stands out.
  uLinkStateLbl->setStyleSheet(state.State == EOvLinkState::Reconnecting
                                   ? QStringLiteral("color: #b00000; font-weight: bold;")
                                   : QString());
}

void TOvMainFrm::UpdatePortList() {
  TOvFormEventsBlock block(*this);
  std::vector<std::string> ports = TOvComPorts::GetPorts();
  std::sort(ports.begin(), ports.end());
  uCommsPortCombo->clear();
  for (const std::string& port : ports) uCommsPortCombo->addItem(QString::fromStdString(port));
  uCommsPortCombo->addItem(QLatin1String(kReplayPortEntry));
  UpdatePortCombo();
}

void TOvMainFrm::UpdatePortCombo() {
  TOvFormEventsBlock block(*this);
  const QString stored = QString::fromStdString(OvApp->Settings()->SerialPort().PortName());
  const int index = uCommsPortCombo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
  uCommsPortCombo->setCurrentIndex(stored.isEmpty() ? -1 : index);
  // A port that is not listed (a typed device path) stays shown as typed.
  if (index < 0) uCommsPortCombo->setEditText(stored);
}

void TOvMainFrm::UpdateBaudCombo() {
  TOvFormEventsBlock block(*this);
  // A rate outside the list (from the command line or the INI file) is shown as an extra
  // entry, so the list never shows another rate than the port uses.
  const int listed = static_cast<int>(std::size(kBaudRates));
  while (uCommsBaudCombo->count() > listed) uCommsBaudCombo->removeItem(listed);
  uCommsBaudCombo->setCurrentIndex(0);
  const uint32_t value = TKvComPort::GetBaudValue(OvApp->Settings()->SerialPort().BaudRate());
  for (int i = 0; i < uCommsBaudCombo->count(); ++i) {
    if (uCommsBaudCombo->itemText(i).trimmed().toUInt() == value) {
      uCommsBaudCombo->setCurrentIndex(i);
      return;
    }
  }
  if (value == 0) return;
  uCommsBaudCombo->addItem(QString::number(value));
  uCommsBaudCombo->setCurrentIndex(listed);
}

void TOvMainFrm::uCommsOpenBtnClick() {
  OvApp->CommsConnect();
  UpdateControls();
}

void TOvMainFrm::uCommsCloseBtnClick() {
  OvApp->CommsDisconnect();
  UpdateControls();
}

void TOvMainFrm::uCommsPortComboDropDown() {
  UpdatePortList();
}

void TOvMainFrm::uCommsPortComboChange() {
  if (!FormEventsEnabled()) return;
  const QString text = uCommsPortCombo->currentText().trimmed();
  if (text.isEmpty()) return;
  if (text == QLatin1String(kReplayPortEntry)) {
    // Not a port: the stored choice stays, and the capture control asks for the file.
    UpdatePortCombo();
    uCaptureControl->ChooseReplay();
    return;
  }
  OvApp->Settings()->ChoosePort(text.toStdString());
  UpdateControls();
}

void TOvMainFrm::uCommsBaudComboChange() {
  if (!FormEventsEnabled() || uCommsBaudCombo->currentIndex() < 0) return;
  OvApp->Settings()->ChooseBaud(
      TKvComPort::GetBaudRate(uCommsBaudCombo->currentText().toStdString(), false));
  UpdateControls();
}

void TOvMainFrm::uCommsReconnectChkClick(bool checked) {
  if (!FormEventsEnabled()) return;
  OvApp->Settings()->SetAutoReconnect(checked);
  UpdateControls();
}

void TOvMainFrm::uTabPagesChange(int index) {
  if (!fPageManager) return;
  if (TOvAppPage* page = fPageManager->FormAtTab(index)) page->FormUpdate();
}

void TOvMainFrm::uLogStartBtnClick() {
  if (!fLog.Active() && !uLogSaveDialog->isVisible()) {
    TOvRecentFolders::Enter(uLogSaveDialog, QLatin1String(kXcvrLogFolderKind));
    uLogSaveDialog->selectFile(TOvXcvrLog::ProposedName(QDateTime::currentDateTime()));
    // Not modal-blocking: the choice arrives through fileSelected or rejected.
    uLogSaveDialog->open();
  }
  UpdateControls();
}

bool TOvMainFrm::LogStart(const QString& fileName) {
  const bool started = fLog.Start(fileName);
  if (!started)
    KvShowError(KvFormat("The transceiver log file \"%s\" cannot be created: %s",
                         fileName.toStdString().c_str(), fLog.LastError().toStdString().c_str()));
  UpdateControls();
  return started;
}

QString TOvMainFrm::LogSaveFolder() {
  // The desktop folder, or the home folder where there is none.
  const QString desktop = TKvApp::GetSpecialPath(TKvApp::kFolderDesktop);
  return !desktop.isEmpty() && QDir(desktop).exists() ? desktop : QDir::homePath();
}

void TOvMainFrm::LogStop() {
  fLog.Stop();
}

void TOvMainFrm::uLogStopBtnClick() {
  LogStop();
  UpdateControls();
}

void TOvMainFrm::LogCmdMsg(const TOvCmdMsgRx& msg) {
  if (!fLog.Active()) return;
  const std::unique_ptr<TOvCmdMsgRx> full =
      msg.RecordsFields() ? nullptr : OvApp->CmdProc()->DecodeWithFields(msg);
  if (fLog.WriteLine((full ? *full : msg).GetCsv())) return;
  const QString reason = fLog.LastError();
  LogStop();
  KvShowError(KvFormat("The transceiver log file \"%s\" cannot be written: %s",
                       fLog.FileName().toStdString().c_str(), reason.toStdString().c_str()));
  UpdateControls();
}

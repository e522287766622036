/*
 * Builds the Record toggle and the Replay menu button, and keeps one save dialog and one open
 * dialog for the widget's lifetime. Both dialogs open without blocking, and their fileSelected
 * signals lead to StartRecording or StartReplay. A replay menu entry first sets fSpeedIndex, so
 * that ReplayPortName appends that speed's option to the port name. Bind hooks the recorder's
 * OnChange and OnFailed callbacks and three application notifications, and each of them ends in
 * UpdateControls. The destructor undoes these hooks only if Bind ran and the application object
 * still exists.
 */
#include "ui/OvCaptureControl.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "core/OvCaptureRecorder.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppNotifier.h"
#include "journal/OvCaptureFormat.h"
#include "ui/OvRecentFolders.h"
#include "ui/OvWidgets.h"
#include "util/KvFormat.h"
#include "util/KvPrompt.h"

namespace {

// Both dialogs use this filter.
const char* const kFilter = "Capture files (*.orvcap);;All files (*)";
// The key under which both dialogs share the folder of the last chosen capture file.
constexpr const char* kFolderKind = "Capture";
// The replay menu: entry text and the port-name option.
const struct {
  const char* Text;
  const char* Option;
} kSpeeds[] = {{"At the recorded pace...", ""},
               {"10 times as fast...", "?speed=10"},
               {"As fast as possible...", "?speed=max"}};

// The notifications on which the buttons are brought up to date.
const TKvAppNotifyCode kCodes[] = {OV_NOTIFY_COMMS_CONNECTED, OV_NOTIFY_COMMS_DISCONNECTED,
                                   OV_NOTIFY_SETTINGS_APPLY};

}  // namespace

TOvCaptureControl::TOvCaptureControl(QWidget* parent)
    : QGroupBox(QStringLiteral("Capture..."), parent) {
  setObjectName(QStringLiteral("grpCapture"));
  OV_NEW(uCaptureRecordBtn, QPushButton, QStringLiteral("&Record"));
  uCaptureRecordBtn->setCheckable(true);
  uCaptureRecordBtn->setToolTip(
      QStringLiteral("Record every character received and every command sent into a capture file"));
  OV_NEW(uCaptureReplayBtn, QPushButton, QStringLiteral("Rep&lay..."));
  uCaptureReplayBtn->setToolTip(QStringLiteral("Open a capture file as the port and replay it"));
  OV_NEW(uCaptureReplayMenu, QMenu, this);
  for (int i = 0; i < static_cast<int>(std::size(kSpeeds)); ++i) {
    QAction* action = uCaptureReplayMenu->addAction(QLatin1String(kSpeeds[i].Text));
    // i is captured by value, so each entry stores its own speed before the shared open dialog
    // appears.
    connect(action, &QAction::triggered, this, [this, i] {
      fSpeedIndex = i;
      ChooseReplay();
    });
  }
  uCaptureReplayBtn->setMenu(uCaptureReplayMenu);
  // Narrow, so the connection controls beside keep their room, and free to shrink further,
  // so the window's smallest width stays what it was.
  for (QPushButton* button : {uCaptureRecordBtn, uCaptureReplayBtn}) {
    // The maximum width is the text's width plus 30 pixels for the button with a menu, leaving
    // room for its arrow, or plus 14 for the plain button.
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                            (button->menu() ? 30 : 14));
    button->setMinimumWidth(16);
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->addWidget(uCaptureRecordBtn);
  layout->addWidget(uCaptureReplayBtn);

  const QString folder = TKvApp::GetUserPath(QDir::homePath());
  uCaptureSaveDialog =
      new QFileDialog(this, QStringLiteral("Record Capture"), folder, QLatin1String(kFilter));
  uCaptureSaveDialog->setObjectName(QStringLiteral("uCaptureSaveDialog"));
  // With the default suffix, a name typed without an extension gets ".orvcap".
  uCaptureSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  uCaptureSaveDialog->setDefaultSuffix(QStringLiteral("orvcap"));
  uCaptureOpenDialog =
      new QFileDialog(this, QStringLiteral("Replay Capture"), folder, QLatin1String(kFilter));
  uCaptureOpenDialog->setObjectName(QStringLiteral("uCaptureOpenDialog"));
  // ExistingFile accepts only a file that already exists.
  uCaptureOpenDialog->setFileMode(QFileDialog::ExistingFile);

  // Recording and replaying start in the folder of the capture file chosen last.
  TOvRecentFolders::Follow(uCaptureSaveDialog, QLatin1String(kFolderKind));
  TOvRecentFolders::Follow(uCaptureOpenDialog, QLatin1String(kFolderKind));

  connect(uCaptureRecordBtn, &QPushButton::clicked, this,
          &TOvCaptureControl::uCaptureRecordBtnClick);
  // Not modal-blocking: the choice arrives through fileSelected or rejected.
  connect(uCaptureSaveDialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { StartRecording(file); });
  // Cancelling only refreshes the controls, and no recording starts.
  connect(uCaptureSaveDialog, &QFileDialog::rejected, this, &TOvCaptureControl::UpdateControls);
  connect(uCaptureOpenDialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { StartReplay(file); });

  // The window makes its controls before the application object.
  if (OvApp) {
    Bind();
  } else {
    // Retried once, on the first turn of the event loop. If the application object or the notifier
    // is still missing then, fBound stays false.
    QTimer::singleShot(0, this, [this] { Bind(); });
  }
}

TOvCaptureControl::~TOvCaptureControl() {
  // Undoes only what Bind set up, and only while the application object exists.
  if (!fBound || !OvApp) return;
  // Clears the callbacks so the recorder cannot call into this widget after it is destroyed.
  OvApp->Recorder()->OnChange = nullptr;
  OvApp->Recorder()->OnFailed = nullptr;
  if (AppNotifier) AppNotifier->UnregisterHandler(this);
}

void TOvCaptureControl::Bind() {
  // fBound makes repeated calls return early, so the handlers are registered only once.
  if (fBound || !OvApp || !AppNotifier) return;
  fBound = true;
  TOvCaptureRecorder* recorder = OvApp->Recorder();
  recorder->OnChange = [this] { UpdateControls(); };
  recorder->OnFailed = [](const std::string& reason) {
    KvShowError(KvFormat("Recording the serial traffic has stopped: %s", reason.c_str()));
  };
  for (TKvAppNotifyCode code : kCodes)
    AppNotifier->RegisterHandler(this, code,
                                 TKvAppNotifyHandler(this, &TOvCaptureControl::NotifyHandler));
  // Makes the buttons match whatever the recorder is doing at the moment of binding.
  UpdateControls();
}

void TOvCaptureControl::NotifyHandler(TKvAppNotification&) {
  UpdateControls();
}

bool TOvCaptureControl::Recording() const {
  // False while there is no application object.
  return OvApp && OvApp->Recorder()->Active();
}

void TOvCaptureControl::UpdateControls() {
  const bool recording = Recording();
  // Mirrors the recorder and overrides the toggle a click has just made, so the button shows
  // checked only while a recording is active.
  uCaptureRecordBtn->setChecked(recording);
  uCaptureRecordBtn->setToolTip(
      recording ? QStringLiteral("Recording to %1")
                      .arg(QString::fromStdString(OvApp->Recorder()->FileName()))
                : QStringLiteral("Record every character received and every command sent into a "
                                 "capture file"));
  // Replaying closes an open port first.
  uCaptureReplayBtn->setEnabled(OvApp != nullptr);
}

void TOvCaptureControl::uCaptureRecordBtnClick() {
  // A click while recording stops it. Otherwise the save dialog is offered with a name built from
  // the current time, unless the dialog is already showing.
  if (Recording()) {
    StopRecording();
  } else if (OvApp && !uCaptureSaveDialog->isVisible()) {
    TOvRecentFolders::Enter(uCaptureSaveDialog, QLatin1String(kFolderKind));
    uCaptureSaveDialog->selectFile(
        QString::fromStdString(OvCaptureProposedName(std::chrono::system_clock::now())));
    uCaptureSaveDialog->open();
  }
  // Resets the checked state the click toggled, because the save dialog returns before any file
  // has been chosen.
  UpdateControls();
}

bool TOvCaptureControl::StartRecording(const QString& fileName) {
  if (!OvApp) return false;
  std::string error;
  // Start fills error when it fails, and the message box names both the file and that reason.
  const bool started = OvApp->Recorder()->Start(fileName.toStdString(), error);
  if (!started) {
    KvShowError(KvFormat("The capture file \"%s\" cannot be created: %s",
                         fileName.toStdString().c_str(), error.c_str()));
  }
  UpdateControls();
  return started;
}

void TOvCaptureControl::StopRecording() {
  if (OvApp) OvApp->Recorder()->Stop();
  UpdateControls();
}

void TOvCaptureControl::ChooseReplay() {
  // Does not reopen the dialog while it is already showing.
  if (OvApp && !uCaptureOpenDialog->isVisible()) {
    TOvRecentFolders::Enter(uCaptureOpenDialog, QLatin1String(kFolderKind));
    uCaptureOpenDialog->open();
  }
}

QString TOvCaptureControl::ReplayPortName(const QString& fileName) const {
  // For example, file "a.orvcap" with the speed at index 2 gives the prefix followed by
  // "a.orvcap?speed=max".
  return QLatin1String(kOvReplayPortPrefix) + fileName + QLatin1String(kSpeeds[fSpeedIndex].Option);
}

void TOvCaptureControl::StartReplay(const QString& fileName) {
  if (!OvApp) return;
  // The one port name carries both the file and the speed option.
  OvApp->StartReplay(ReplayPortName(fileName).toStdString());
  UpdateControls();
}

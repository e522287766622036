// The capture controls in the main window: recording a session with the virtual beacon,
// closing the program, and replaying the capture in a new window.

#include "ui/OvCaptureControl.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <vector>

#include "UiTestUtil.h"
#include "core/OvApp.h"
#include "core/OvCaptureRecorder.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "journal/OvCaptureFormat.h"
#include "sim/port/OvSimPort.h"
#include "support/TestMainWindow.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvJournalModel.h"
#include "ui/OvMainFrm.h"
#include "ui/OvPromptBox.h"

namespace {

// Shorter name for the shared test wait, used when waiting for the stored port to open at start.
constexpr int kWaitMs = kOvTestWaitMs;

class OvCaptureControlTest : public OvMainWindowTest {
 protected:
  // Builds the main window and closes any prompt boxes open at start, so later checks see only the
  // boxes the test causes. It then finds the capture control.
  void CreateWindow() {
    OvMainWindowTest::CreateWindow();
    fWindow->Prompt()->CloseAll();
    fControl = fWindow->findChild<TOvCaptureControl*>();
    ASSERT_NE(fControl, nullptr);
  }
  // Counts the STATUS replies the program receives from now on.
  void CountStatusReplies() {
    // Registers StatusReceived for STATUS_STATE commands, so each reply increments fStatusReplies.
    // The count is polled to know the beacon has answered.
    OvApp->CmdProc()->RegisterHandler(EOvCmdId::STATUS_STATE,
                                      {this, &OvCaptureControlTest::StatusReceived});
  }
  void StatusReceived(const TOvCmdProcExecuteParams&) { ++fStatusReplies; }

  int fStatusReplies = 0;

  TOvCaptureControl* fControl = nullptr;
};

TEST_F(OvCaptureControlTest, RecordASessionCloseAndReplayIt) {
  CreateWindow();
  // Beside the transceiver log.
  EXPECT_EQ(fControl->parentWidget(), fWindow->pnlToolbar);
  EXPECT_FALSE(fControl->uCaptureRecordBtn->isChecked());

  // Clicking record only opens the save dialog; recording starts once a file is accepted.
  fControl->uCaptureRecordBtn->click();
  QFileDialog* dialog = fControl->uCaptureSaveDialog;
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->defaultSuffix(), "orvcap");
  const QString proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
  // The proposed name is OrvaneCapture_, then eight digits, an underscore, six digits and the
  // .orvcap suffix.
  EXPECT_TRUE(
      QRegularExpression("^OrvaneCapture_\\d{8}_\\d{6}\\.orvcap$").match(proposed).hasMatch())
      << proposed.toStdString();
  EXPECT_FALSE(fControl->uCaptureRecordBtn->isChecked()) << "nothing chosen yet";
  const QString file = QString::fromStdString(fDir.Path("session.orvcap"));
  dialog->selectFile(file);
  static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  ASSERT_TRUE(fControl->Recording());
  EXPECT_TRUE(fControl->uCaptureRecordBtn->isChecked());

  // With recording on, the test connects the simulated beacon and sends CmdMsgTxAhrsState. Waiting
  // for a STATUS reply ensures traffic is captured before the tabs and serial number are noted for
  // comparison with the replay.
  ConnectSim();
  CountStatusReplies();
  OvApp->CmdMsgTxAhrsState();
  ASSERT_TRUE(OvWaitFor([&] { return fStatusReplies > 0; })) << "the beacon's answer";
  const std::vector<bool> liveTabs = VisibleTabs();
  const uint32_t serial = OvApp->BeaconInfo().Hardware.SerialNumber;
  SaveScreenshot(fWindow.get(), "capture_recording");

  // A second click stops recording and unchecks the toggle before the window is destroyed.
  fControl->uCaptureRecordBtn->click();
  EXPECT_FALSE(fControl->Recording());
  EXPECT_FALSE(fControl->uCaptureRecordBtn->isChecked());
  fWindow.reset();  // the program closes

  // The new window reconnects to the stored port, so the replay is chosen while a port is already
  // connected.
  CreateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return OvApp->ComPort()->Connected(); }, kWaitMs))
      << "the stored port opens at start";
  EXPECT_TRUE(fControl->uCaptureReplayBtn->isEnabled());
  // The replay menu offers three speeds. The third replays as fast as possible and adds ?speed=max
  // to the port name.
  const QList<QAction*> speeds = fControl->uCaptureReplayMenu->actions();
  ASSERT_EQ(speeds.size(), 3);
  EXPECT_EQ(speeds[2]->text(), "As fast as possible...");
  speeds[2]->trigger();
  ASSERT_TRUE(fControl->uCaptureOpenDialog->isVisible());
  fControl->uCaptureOpenDialog->selectFile(file);
  static_cast<QDialog*>(fControl->uCaptureOpenDialog)->accept();
  ASSERT_TRUE(OvApp->ComPort()->Connected());
  EXPECT_EQ(fWindow->uCommsPortCombo->currentText(),
            QStringLiteral("replay:") + file + QStringLiteral("?speed=max"));
  // The replay counts as shown once the beacon is valid and the same tabs are visible as in the
  // live session.
  ASSERT_TRUE(OvWaitFor([&] { return OvApp->BeaconValid() && VisibleTabs() == liveTabs; }))
      << "the replayed session shows the pages the live one showed";
  EXPECT_EQ(VisibleTabs(), liveTabs);
  EXPECT_EQ(OvApp->BeaconInfo().Hardware.SerialNumber, serial);
  EXPECT_TRUE(fWindow->uCommsOpenBtn->isChecked());
  SaveScreenshot(fWindow.get(), "capture_replayed");
}

TEST_F(OvCaptureControlTest, CancelledOrFailedRecordingLeavesRecordingOff) {
  CreateWindow();
  fControl->uCaptureRecordBtn->click();
  ASSERT_TRUE(fControl->uCaptureSaveDialog->isVisible());
  // Rejecting the save dialog starts nothing.
  fControl->uCaptureSaveDialog->reject();
  EXPECT_FALSE(fControl->Recording());
  EXPECT_FALSE(fControl->uCaptureRecordBtn->isChecked());

  const QString file = QString::fromStdString(fDir.Path("missing-folder/a.orvcap"));
  // A file in a folder that does not exist cannot be opened. StartRecording therefore fails,
  // leaves the toggle off, and shows one critical box naming the file and the system's error text.
  EXPECT_FALSE(fControl->StartRecording(file));
  EXPECT_FALSE(fControl->uCaptureRecordBtn->isChecked());
  const QList<QMessageBox*> boxes = fWindow->Prompt()->OpenBoxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0]->text().contains(file)) << boxes[0]->text().toStdString();
  EXPECT_TRUE(boxes[0]->text().contains("No such file or directory"));
  EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
}

TEST_F(OvCaptureControlTest, CommandLineRecordingShowsOnTheToggle) {
  const std::string file = fDir.Path("cmdline.orvcap");
  // The command line is set before the window is built, so recording starts during startup and the
  // toggle reflects it.
  TKvApp::SetCmdLine(QStringLiteral("orvanetools /RECORD=") + QString::fromStdString(file));
  CreateWindow();
  EXPECT_TRUE(fControl->Recording());
  EXPECT_TRUE(fControl->uCaptureRecordBtn->isChecked());
  EXPECT_EQ(OvApp->Recorder()->FileName(), file);
}

TEST_F(OvCaptureControlTest, ReplayPortNameFollowsTheSpeedChosen) {
  CreateWindow();
  // Before any speed is chosen, the name carries no speed option.
  EXPECT_EQ(fControl->ReplayPortName(QStringLiteral("/x.orvcap")), "replay:/x.orvcap");
  const char* const names[] = {"replay:/x.orvcap", "replay:/x.orvcap?speed=10",
                               "replay:/x.orvcap?speed=max"};
  const QList<QAction*> speeds = fControl->uCaptureReplayMenu->actions();
  ASSERT_EQ(speeds.size(), 3);
  // Speeds are tried from last to first so each choice differs from the one before. Cancelling the
  // open dialog still keeps the chosen speed, but opens no replay port.
  for (int i : {2, 1, 0}) {
    speeds[i]->trigger();
    ASSERT_TRUE(fControl->uCaptureOpenDialog->isVisible());
    fControl->uCaptureOpenDialog->reject();
    EXPECT_EQ(fControl->ReplayPortName(QStringLiteral("/x.orvcap")), QLatin1String(names[i]));
    EXPECT_FALSE(OvApp->ComPort()->Connected() &&
                 OvApp->ComPort()->PortName().rfind("replay:", 0) == 0)
        << "a cancelled choice replays nothing";
  }
}

}  // namespace

/*
 * Tests the main window, driven through its controls, against the virtual beacon "SIM" with
 * settings kept in a temporary folder. It covers a start with no INI file, the journalling of the
 * start-up connect and its single error box, the port list and baud rate choices reaching the
 * settings, tabs that follow the beacon's USBL report settings, and the transceiver log from its
 * save dialog through writing to failure. Later tests check the placement saved to the INI file
 * and restored, closing on SIGTERM, menus, keys, the status bar and About text, plus the
 * screen-fitting and recent-folder helpers. The fixture adds journal and tab helpers to the
 * inherited window test.
 */
#include "ui/OvMainFrm.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "UiTestUtil.h"
#include "core/OvApp.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "journal/OvJournalText.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "sim/port/OvSimPort.h"
#include "support/TestMainWindow.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvCaptureControl.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvJournalModel.h"
#include "ui/OvMainStatus.h"
#include "ui/OvPromptBox.h"
#include "ui/OvRecentFolders.h"
#include "ui/OvSignalClose.h"
#include "ui/OvWindowPlacement.h"
#include "util/KvFormat.h"
#include "util/KvIniFile.h"

namespace {

constexpr int kWaitMs = kOvTestWaitMs;
// Listed in tab order; the enum below gives the same indices by name.
const char* const kTabs[] = {"Journal", "Settings", "Status", "Acoustic", "Data (DAT Protocol)",
                             "Usbl",    "Fix"};
enum { tabJournal, tabSettings, tabStatus, tabAcoustic, tabData, tabUsbl, tabFix };

class OvMainFrmTest : public OvMainWindowTest {
 protected:
  // Also waits for the journal to take its pending entries, so later reads of captions and rows
  // see the connection's lines.
  void ConnectSim() {
    OvMainWindowTest::ConnectSim();
    ASSERT_TRUE(OvWaitFor([this] { return !Journal()->FlushPending(); }))
        << "the journal did not take the connection's entries";
  }
  bool TabVisible(int tab) const { return fWindow->uTabPages->isTabVisible(tab); }
  // The model belongs to the journal page; row counts only grow at its Flush.
  TOvJournalModel* Journal() const { return fWindow->fFormJournal->Journal(); }
  // Captions in entry order, oldest first, as kept after any recycling.
  std::vector<std::string> JournalCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < Journal()->EntryCount(); ++i)
      captions.push_back(Journal()->Entry(i).EntryCaption);
    return captions;
  }
  // Changes the beacon's USBL report options through a settings write and waits for the
  // re-read that follows it.
  void SetUsblMessages(bool signal, bool fix) {
    // Copies the current settings and changes only the two report flags before writing them back.
    // The wait needs both the re-read values and the Usbl and Fix tab visibility to match, because
    // the tabs follow only the settings read back from the beacon.
    TOvCmdSettings settings = OvApp->BeaconSettings();
    settings.XcvrUsblSignalMsgs = signal;
    settings.XcvrUsblFixMsgs = fix;
    OvApp->SetBeaconSettings(settings);
    OvApp->CmdMsgTxSettingsSet();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return OvApp->BeaconValid() && OvApp->BeaconSettings().XcvrUsblSignalMsgs == signal &&
                 OvApp->BeaconSettings().XcvrUsblFixMsgs == fix && TabVisible(tabUsbl) == signal &&
                 TabVisible(tabFix) == fix;
        },
        kWaitMs));
  }
};

}  // namespace

// With no INI file the window starts on the journal alone: no port chosen, 9600 baud out of five
// rates, the link closed and logging stopped.
TEST_F(OvMainFrmTest, StartsWithoutIniFileOnTheJournalAlone) {
  CreateWindow();
  SaveScreenshot(fWindow.get(), "main_start_without_ini");

  const TOvSettings* settings = OvApp->Settings();
  EXPECT_EQ(fWindow->windowTitle(),
            QString("%1 (v%2)").arg(settings->AppTitle(), settings->AppInfo().FileVersion));
  EXPECT_TRUE(fWindow->windowTitle().startsWith("Orvane Tools (v"));
  EXPECT_GE(fWindow->width(), 640);
  EXPECT_GE(fWindow->height(), 400);

  ASSERT_EQ(fWindow->uTabPages->count(), 7);
  for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(fWindow->uTabPages->tabText(tab), kTabs[tab]);
  EXPECT_EQ(VisibleTabs(), std::vector<bool>({true, false, false, false, false, false, false}));
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabJournal);

  EXPECT_EQ(fWindow->uCommsPortCombo->currentIndex(), -1);
  EXPECT_TRUE(fWindow->uCommsPortCombo->currentText().isEmpty());
  EXPECT_EQ(fWindow->uCommsBaudCombo->currentText(), "9600");
  QStringList bauds;
  for (int i = 0; i < fWindow->uCommsBaudCombo->count(); ++i)
    bauds << fWindow->uCommsBaudCombo->itemText(i);
  EXPECT_EQ(bauds, QStringList({"4800", "9600", "19200", "57600", "115200"}));
  EXPECT_TRUE(fWindow->uCommsPortCombo->isEnabled());
  EXPECT_TRUE(fWindow->uCommsBaudCombo->isEnabled());
  EXPECT_TRUE(fWindow->uCommsCloseBtn->isChecked());
  EXPECT_FALSE(fWindow->uCommsOpenBtn->isChecked());
  EXPECT_TRUE(fWindow->uLogStopBtn->isChecked());
  EXPECT_FALSE(fWindow->uLogStartBtn->isChecked());
  EXPECT_EQ(fWindow->uCommsReconnectChk->isChecked(), settings->AutoReconnect());

  // The connect at start finds no port: the journal says so and one error box shows it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Journal()->rowCount() >= 2; }, kWaitMs));
  // The port name is empty because none is stored, so the quotes in both messages are empty.
  const std::string error = "The serial port \"\" is not available, and cannot be opened.";
  EXPECT_EQ(JournalCaptions(), std::vector<std::string>({"Opening serial port \"\"...", error}));
  EXPECT_EQ(Journal()->Entry(1).EntryType, JRNL_ERROR);
  const QList<QMessageBox*> boxes = fWindow->Prompt()->OpenBoxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0]->text().toStdString(), error);
  SaveScreenshot(fWindow.get(), "main_port_not_available");

  // Trying again while the box is open journals again but does not stack a second box.
  fWindow->uCommsOpenBtn->click();
  ASSERT_TRUE(OvWaitFor([&] { return Journal()->rowCount() >= 4; }));
  ASSERT_TRUE(OvWaitForQueued());  // a second box, if one were queued, would be open now
  // The retry adds exactly two rows, the opening line and its error, for four in all.
  EXPECT_EQ(Journal()->rowCount(), 4);
  EXPECT_EQ(fWindow->Prompt()->OpenBoxes().size(), 1);
  EXPECT_TRUE(fWindow->uCommsCloseBtn->isChecked());
}

// Received lines are journalled with their raw text but no notes; the field texts are decoded only
// when the entry's details are shown.
TEST_F(OvMainFrmTest, ReceivedLinesAreJournalledWithoutTextsThatTheDetailsMakeWhenShown) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  ConnectSim();
  // The window's processor makes no field texts while it decodes.
  EXPECT_FALSE(OvApp->CmdProc()->RecordsFields());
  int index = -1;
  for (int i = 0; i < Journal()->EntryCount(); ++i)
    if (Journal()->Entry(i).EntryCaption == "Received SYS_INFO command") index = i;
  ASSERT_GE(index, 0);
  const TOvJournalEntry& entry = Journal()->Entry(index);
  EXPECT_TRUE(entry.Notes.empty());
  ASSERT_FALSE(entry.RxLine.empty());
  fWindow->fFormJournal->ShowEntryDetails(index);
  const QStringList details = fWindow->fFormJournal->uJournalDetails->toPlainText().split('\n');
  ASSERT_GT(details.size(), 5);
  // The byte count is the raw line's length less one, halved; for example, a 77-character line
  // reads "38 bytes (in 77 chars)".
  EXPECT_EQ(details[3].toStdString(), KvFormat("Received Len = %zu bytes (in %zu chars)",
                                               (entry.RxLine.size() - 1) / 2, entry.RxLine.size()));
  EXPECT_EQ(details[4].toStdString(), "Received Data = \"" + entry.RxLine + "\"");
  EXPECT_EQ(details[5], "CmdId = SYS_INFO (0x02)");
}

// Opening the drop-down refills the list: ports sorted by name, including SIM, with "Replay..."
// always last.
TEST_F(OvMainFrmTest, PortListIsRefilledOnDropDownAndOffersTheVirtualBeacon) {
  CreateWindow();
  fWindow->uCommsPortCombo->showPopup();
  QStringList items;
  for (int i = 0; i < fWindow->uCommsPortCombo->count(); ++i)
    items << fWindow->uCommsPortCombo->itemText(i);
  fWindow->uCommsPortCombo->hidePopup();
  EXPECT_TRUE(items.contains("SIM"));
  // The ports in order, then the entry that replays a capture.
  ASSERT_FALSE(items.isEmpty());
  // Takes "Replay..." off the end so that only the ports are compared with their sorted copy.
  EXPECT_EQ(items.takeLast(), "Replay...");
  QStringList sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(items, sorted);
  // Nothing is chosen by refilling the list.
  EXPECT_EQ(OvApp->Settings()->SerialPort().PortName(), "");
}

// Picking "Replay..." does not become the port: the typed SIM stays both in the settings and in
// the box, and a capture file dialog opens instead.
TEST_F(OvMainFrmTest, ReplayEntryAsksForACaptureAndKeepsTheChosenPort) {
  CreateWindow();
  TypePort(QStringLiteral("SIM"));
  fWindow->uCommsPortCombo->showPopup();
  const int replay = fWindow->uCommsPortCombo->findText(QStringLiteral("Replay..."));
  fWindow->uCommsPortCombo->hidePopup();
  ASSERT_GE(replay, 0);
  fWindow->uCommsPortCombo->setCurrentIndex(replay);
  // setCurrentIndex alone does not emit activated, so the signal is sent as an operator's pick
  // would send it.
  emit fWindow->uCommsPortCombo->activated(replay);
  EXPECT_EQ(OvApp->Settings()->SerialPort().PortName(), "SIM");
  EXPECT_EQ(fWindow->uCommsPortCombo->currentText(), "SIM");
  auto* dialog = fWindow->findChild<QFileDialog*>(QStringLiteral("uCaptureOpenDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  // Rejected so no dialog stays open for the tests that follow.
  dialog->reject();
}

TEST_F(OvMainFrmTest, ChoicesOfPortAndBaudRateGoToTheSettings) {
  CreateWindow();
  // A name that is not in the list is taken as typed.
  TypePort(QStringLiteral("/dev/pts/77"));  // a device that is not listed
  EXPECT_EQ(OvApp->Settings()->SerialPort().PortName(), "/dev/pts/77");
  EXPECT_EQ(fWindow->uCommsPortCombo->currentText(), "/dev/pts/77");

  const struct {
    const char* Text;
    EKvBaudRate Rate;
  } rates[] = {{"115200", br115200}, {"4800", br4800}, {"19200", br19200}};
  for (const auto& r : rates) {
    fWindow->uCommsBaudCombo->setCurrentText(r.Text);
    EXPECT_EQ(OvApp->Settings()->SerialPort().BaudRate(), r.Rate) << r.Text;
  }
  // While the window writes into its controls, their change events are ignored.
  fWindow->FormEventsDisable();
  fWindow->uCommsBaudCombo->setCurrentText("57600");
  // Still the rate from the loop's last case, 19200, since the change was ignored.
  EXPECT_EQ(OvApp->Settings()->SerialPort().BaudRate(), br19200);
  fWindow->FormEventsEnable(true);

  // Two clicks check both directions of the toggle.
  fWindow->uCommsReconnectChk->click();
  EXPECT_EQ(OvApp->Settings()->AutoReconnect(), fWindow->uCommsReconnectChk->isChecked());
  fWindow->uCommsReconnectChk->click();
  EXPECT_EQ(OvApp->Settings()->AutoReconnect(), fWindow->uCommsReconnectChk->isChecked());
}

// Once SIM is connected, all five fixed pages show, and Usbl and Fix follow the beacon's report
// flags.
TEST_F(OvMainFrmTest, ConnectingToTheVirtualBeaconShowsItsPages) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  ConnectSim();
  SaveScreenshot(fWindow.get(), "main_connected_sim");

  EXPECT_TRUE(fWindow->uCommsOpenBtn->isChecked());
  EXPECT_FALSE(fWindow->uCommsCloseBtn->isChecked());
  // Port and baud rate cannot be chosen while the port is open.
  EXPECT_FALSE(fWindow->uCommsPortCombo->isEnabled());
  EXPECT_FALSE(fWindow->uCommsBaudCombo->isEnabled());
  EXPECT_EQ(fWindow->uCommsPortCombo->currentText(), "SIM");

  const TOvCmdSettings& beacon = OvApp->BeaconSettings();
  EXPECT_EQ(VisibleTabs(), std::vector<bool>({true, true, true, true, true,
                                              beacon.XcvrUsblSignalMsgs, beacon.XcvrUsblFixMsgs}));

  // Usbl and Fix follow the beacon's settings.
  SetUsblMessages(true, false);
  SaveScreenshot(fWindow.get(), "main_usbl_signal_on");
  SetUsblMessages(false, true);
  SaveScreenshot(fWindow.get(), "main_usbl_fix_on");
  SetUsblMessages(true, true);
  // Both flags on shows all seven tabs.
  EXPECT_EQ(VisibleTabs(), std::vector<bool>(7, true));
  SetUsblMessages(false, false);
  EXPECT_EQ(VisibleTabs(), std::vector<bool>({true, true, true, true, true, false, false}));
  fWindow->Prompt()->CloseAll();

  // Closing the port leaves only the journal and gives the port and baud choices back.
  fWindow->uCommsCloseBtn->click();
  EXPECT_FALSE(OvApp->ComPort()->Connected());
  EXPECT_EQ(VisibleTabs(), std::vector<bool>({true, false, false, false, false, false, false}));
  EXPECT_TRUE(fWindow->uCommsPortCombo->isEnabled());
  EXPECT_TRUE(fWindow->uCommsBaudCombo->isEnabled());
  EXPECT_TRUE(fWindow->uCommsCloseBtn->isChecked());
  SaveScreenshot(fWindow.get(), "main_closed_again");
}

// Month, day and time fields are zero-padded: 5 March at 09:07:03 gives 20160305_090703.
TEST_F(OvMainFrmTest, ProposedTransceiverLogNameHasTwoDigitMonthAndDay) {
  EXPECT_EQ(TOvXcvrLog::ProposedName(QDateTime(QDate(2016, 3, 5), QTime(9, 7, 3))),
            "OrvaneXcvr_20160305_090703.csv");
  EXPECT_EQ(TOvXcvrLog::ProposedName(QDateTime(QDate(2016, 12, 25), QTime(23, 59, 59))),
            "OrvaneXcvr_20161225_235959.csv");
}

// Log Start opens a save dialog proposing a timestamped CSV name on the desktop, or in the home
// folder when there is no desktop. Logging starts only once a file is accepted, and every report
// is then written at once.
TEST_F(OvMainFrmTest, TransceiverLogWritesEachReportAsItArrives) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  ConnectSim();

  fWindow->uLogStartBtn->click();
  QFileDialog* dialog = fWindow->uLogSaveDialog;
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Save Transceiver Log");
  EXPECT_EQ(dialog->defaultSuffix(), "csv");
  EXPECT_EQ(dialog->selectedNameFilter(), "Comma Seperated Variables (*.csv)");
  const QString proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
  EXPECT_TRUE(QRegularExpression("^OrvaneXcvr_\\d{8}_\\d{6}\\.csv$").match(proposed).hasMatch())
      << proposed.toStdString();
  // The dialog alone starts nothing; the stop button stays down until a file is accepted.
  EXPECT_TRUE(fWindow->uLogStopBtn->isChecked());  // nothing chosen yet
  const QString desktop = TKvApp::GetSpecialPath(TKvApp::kFolderDesktop);
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
            QDir(!desktop.isEmpty() && QDir(desktop).exists() ? desktop : QDir::homePath())
                .canonicalPath());
  SaveScreenshot(dialog, "xcvr_log_save_dialog");

  const QString file = QString::fromStdString(fDir.Path("xcvr.csv"));
  dialog->selectFile(file);
  static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  ASSERT_TRUE(fWindow->LogActive());
  EXPECT_EQ(fWindow->LogFilename(), file);
  EXPECT_TRUE(fWindow->uLogStartBtn->isChecked());
  EXPECT_FALSE(fWindow->uLogStopBtn->isChecked());

  // A status report and a noise analysis: two logged identifiers, each with its own columns.
  OvApp->CmdMsgTxAhrsState();
  TOvCmdMsgTxXcvrAnalyse analyse;
  OvApp->CmdProc()->SendMsg(analyse);
  QStringList lines;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QFile f(file);  // read while the log is still open: every line is already written
        if (!f.open(QIODevice::ReadOnly)) return false;
        // Lines end in CR LF; empty parts are skipped, so a trailing line end does not count as a
        // line.
        lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return lines.size() >= 2;
      },
      kWaitMs));
  // Every logged line starts with a date and time to the millisecond, then a comma.
  const QRegularExpression stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3},");
  for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
  SaveScreenshot(fWindow.get(), "xcvr_log_active");

  fWindow->uLogStopBtn->click();
  EXPECT_FALSE(fWindow->LogActive());
  EXPECT_TRUE(fWindow->uLogStopBtn->isChecked());
}

// Both a cancelled dialog and a file that cannot be created leave logging off. The failure raises
// one critical box naming the path and the system's reason.
TEST_F(OvMainFrmTest, CancelledOrFailedTransceiverLogLeavesLoggingOff) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();

  fWindow->uLogStartBtn->click();
  ASSERT_TRUE(fWindow->uLogSaveDialog->isVisible());
  fWindow->uLogSaveDialog->reject();
  EXPECT_FALSE(fWindow->LogActive());
  EXPECT_TRUE(fWindow->uLogStopBtn->isChecked());
  EXPECT_FALSE(fWindow->uLogStartBtn->isChecked());

  const QString file = QString::fromStdString(fDir.Path("missing-folder/xcvr.csv"));
  EXPECT_FALSE(fWindow->LogStart(file));
  EXPECT_FALSE(fWindow->LogActive());
  EXPECT_TRUE(fWindow->uLogStopBtn->isChecked());
  const QList<QMessageBox*> boxes = fWindow->Prompt()->OpenBoxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0]->text().contains(file));
  EXPECT_TRUE(boxes[0]->text().contains("No such file or directory"))
      << boxes[0]->text().toStdString();
  EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
  SaveScreenshot(fWindow.get(), "xcvr_log_cannot_create");
}

// Closing writes the window's placement, the port and the log beside the INI file in the test
// folder. A new window then comes back at the same rectangle on the same port, and connects to it
// at start.
TEST_F(OvMainFrmTest, ClosingSavesThePlacementAndTheNextStartRestoresIt) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  ConnectSim();
  fWindow->uCommsCloseBtn->click();
  // The rate is chosen after the close so that the restart can be checked to bring back 9600.
  fWindow->uCommsBaudCombo->setCurrentText("9600");
  const QRect placed(20, 30, 700, 450);
  fWindow->setGeometry(placed);
  // Waits until the placement reports the new rectangle, since the window system may apply the
  // geometry later.
  ASSERT_TRUE(OvWaitFor([&] { return TOvWindowPlacement(fWindow.get()).NormalRect() == placed; }));
  fWindow->close();
  fWindow.reset();

  TKvIniFile ini(fDir.Path("orvanetools.ini"));
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.ReadInteger("Application", "Windows", 0), 1);
  const std::string section = "Application\\Window(0)";
  EXPECT_EQ(ini.ReadString(section, "Id", ""), "MAIN");
  EXPECT_TRUE(ini.ReadBool(section, "Valid", false));
  EXPECT_EQ(ini.ReadInteger(section, "Left", -1), placed.left());
  EXPECT_EQ(ini.ReadInteger(section, "Top", -1), placed.top());
  EXPECT_EQ(ini.ReadInteger(section, "Width", -1), placed.width());
  EXPECT_EQ(ini.ReadInteger(section, "Height", -1), placed.height());
  // State 0 is the normal, not maximised, window.
  EXPECT_EQ(ini.ReadInteger(section, "State", -1), 0);
  EXPECT_EQ(ini.ReadString("Communications", "Port", ""), "SIM");
  // The log was written as the window closed, and nothing went beside the test program.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(fDir.Path("orvanetools.log"))));
  // Nothing may be written beside the test program's own file name.
  EXPECT_FALSE(QFile::exists(TKvApp::GetAppFileName(".ini")));

  CreateWindow();
  EXPECT_EQ(fWindow->geometry(), placed);
  EXPECT_EQ(fWindow->uCommsPortCombo->currentText(), "SIM");
  EXPECT_EQ(fWindow->uCommsBaudCombo->currentText(), "9600");
  // The stored port is connected at start.
  EXPECT_TRUE(QTest::qWaitFor([] { return OvApp->BeaconValid(); }, kWaitMs));
  SaveScreenshot(fWindow.get(), "main_restarted_connected");
}

// TOvSignalClose makes a SIGTERM close the window as the operator would; the settings file
// existing afterwards shows the close saved them.
TEST_F(OvMainFrmTest, TermSignalClosesTheWindowAndSavesTheSettings) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  TOvSignalClose closer(fWindow.get());
  ::raise(SIGTERM);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fWindow->isVisible(); }, kWaitMs));
  fWindow.reset();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(fDir.Path("orvanetools.ini"))));
}

// A maximised window saves State 2 with its normal size beneath, and the next start maximises it
// over that same normal rectangle.
TEST_F(OvMainFrmTest, MaximisedWindowKeepsItsNormalRectangleUnderneath) {
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  const QRect normal(40, 50, 680, 420);
  fWindow->setGeometry(normal);
  ASSERT_TRUE(OvWaitFor([&] { return TOvWindowPlacement(fWindow.get()).NormalRect() == normal; }));
  fWindow->showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->isMaximized(); }, kWaitMs));
  fWindow.reset();

  TKvIniFile ini(fDir.Path("orvanetools.ini"));
  ASSERT_TRUE(ini.Load());
  const std::string section = "Application\\Window(0)";
  EXPECT_EQ(ini.ReadInteger(section, "State", -1), 2);
  EXPECT_EQ(ini.ReadInteger(section, "Width", -1), normal.width());
  EXPECT_EQ(ini.ReadInteger(section, "Height", -1), normal.height());

  CreateWindow();
  EXPECT_TRUE(fWindow->isMaximized());
  EXPECT_EQ(fWindow->normalGeometry(), normal);
}

// /dev/full opens but every write fails with "No space left on device"; the first report's failed
// write stops the log and raises one box.
TEST_F(OvMainFrmTest, TransceiverLogThatCannotBeWrittenStopsAndSaysWhy) {
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CreateWindow();
  fWindow->Prompt()->CloseAll();
  ConnectSim();
  // Closes the boxes raised while connecting, so the one counted later is the log's alone.
  fWindow->Prompt()->CloseAll();
  ASSERT_TRUE(fWindow->LogStart("/dev/full"));  // opens, but every write fails: disk full
  OvApp->CmdMsgTxAhrsState();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fWindow->LogActive(); }, kWaitMs));
  EXPECT_TRUE(fWindow->uLogStopBtn->isChecked());
  const QList<QMessageBox*> boxes = fWindow->Prompt()->OpenBoxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(
      boxes[0]->text().startsWith("The transceiver log file \"/dev/full\" cannot be written"))
      << boxes[0]->text().toStdString();
  EXPECT_TRUE(boxes[0]->text().contains("No space left on device"))
      << boxes[0]->text().toStdString();
  SaveScreenshot(fWindow.get(), "xcvr_log_cannot_write");
}

// ---- Desktop habits: menus, keys, status bar, placement, dialog folders ------------------------

TEST_F(OvMainFrmTest, FirstSizeKeepsThePagesAreaBelowTheMenuAndAboveTheStatusBar) {
  // The central widget alone gets the client size; the menu bar and status bar come on top of it.
  CreateWindow();
  EXPECT_EQ(fWindow->centralWidget()->size(),
            QSize(TOvMainFrm::kClientWidth, TOvMainFrm::kClientHeight));
  EXPECT_TRUE(fWindow->menuBar()->isVisible());
  EXPECT_TRUE(fWindow->statusBar()->isVisible());
  QStringList menus;
  for (QAction* action : fWindow->menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, QStringList({"&File", "&View", "&Help"}));
}

// The link state label sits in the status bar. The beacon label names the beacon's id and firmware
// version and is hidden once the port closes; the log label follows LogStart.
TEST_F(OvMainFrmTest, StatusBarShowsTheLinkTheBeaconTheLogAndTheRecording) {
  CreateWindow();
  TOvMainStatus* status = fWindow->uStatusBar;
  // The link's state leads the status bar.
  EXPECT_EQ(fWindow->uLinkStateLbl->parentWidget(), status);
  ConnectSim();
  EXPECT_EQ(fWindow->uLinkStateLbl->text(), "Link: open on SIM at 9600 baud");
  const TOvCmdInfo& info = OvApp->BeaconInfo();
  EXPECT_EQ(status->uStatusBeaconLbl->text(), QString("Beacon %1, firmware v%2.%3.%4")
                                                  .arg(OvApp->BeaconSettings().XcvrBeaconId)
                                                  .arg(info.App.Version.Major)
                                                  .arg(info.App.Version.Minor)
                                                  .arg(info.App.Version.Build));
  EXPECT_TRUE(status->uStatusBeaconLbl->isVisible());
  EXPECT_EQ(status->uStatusLogLbl->text(), "Xcvr log: off");
  ASSERT_TRUE(fWindow->LogStart(QString::fromStdString(fDir.Path("xcvr.csv"))));
  EXPECT_EQ(status->uStatusLogLbl->text(), "Xcvr log: on");
  EXPECT_TRUE(fWindow->actFileXcvrLog->isChecked());
  fWindow->uCommsCloseBtn->click();
  EXPECT_EQ(fWindow->uLinkStateLbl->text(), "Link: closed");
  EXPECT_FALSE(status->uStatusBeaconLbl->isVisible());
}

// The text is empty until the beacon is read. Section 1 names the application's version, and
// Section 0 the bootloader's.
TEST(OvMainStatusTest, BeaconTextNamesTheFirmwareRunning) {
  TOvMainStatusState state;
  EXPECT_EQ(TOvMainStatus::BeaconText(state), "");  // not read yet
  state.BeaconValid = true;
  state.BeaconId = 4;
  state.Info.Boot.Version = {1, 0, 7};
  state.Info.App.Version = {2, 3, 107};
  state.Info.Section = 1;
  EXPECT_EQ(TOvMainStatus::BeaconText(state), "Beacon 4, firmware v2.3.107");
  state.Info.Section = 0;  // running its bootloader
  EXPECT_EQ(TOvMainStatus::BeaconText(state), "Beacon 4, firmware v1.0.7");
}

TEST_F(OvMainFrmTest, ViewKeysSelectTheShownPagesAndSkipTheHiddenOnes) {
  CreateWindow();
  // The keys go to the window, not to a box the start raised (no port stored yet).
  auto activate = [this] {
    fWindow->Prompt()->CloseAll();
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
  };
  activate();
  // Before the beacon is read only the journal is shown: Ctrl+2 does nothing.
  EXPECT_FALSE(fWindow->actViewPages[tabSettings]->isEnabled());
  QTest::keyClick(fWindow.get(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabJournal);
  ConnectSim();
  SetUsblMessages(false, true);  // Usbl hidden, Fix shown
  activate();
  QTest::keyClick(fWindow.get(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabStatus);
  // Ctrl+Tab and Ctrl+Shift+Tab step through the visible tabs only, skipping hidden pages and
  // wrapping from the last to Journal and back.
  QTest::keyClick(fWindow.get(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabAcoustic);
  fWindow->uTabPages->setCurrentIndex(tabData);
  QTest::keyClick(fWindow.get(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabFix);  // past the hidden Usbl page
  QTest::keyClick(fWindow.get(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabJournal);  // round again
  QTest::keyClick(fWindow.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(fWindow->uTabPages->currentIndex(), tabFix);
  EXPECT_FALSE(fWindow->actViewPages[tabUsbl]->isEnabled());
  EXPECT_EQ(fWindow->actViewPages[tabFix]->shortcut(), QKeySequence("Ctrl+7"));
}

// Load and Save Settings wait for a connected beacon; Record toggles recording and the status bar
// text; Quit closes the window.
TEST_F(OvMainFrmTest, FileMenuCommandsFollowTheBeaconAndQuitCloses) {
  CreateWindow();
  EXPECT_FALSE(fWindow->actFileLoadSettings->isEnabled());
  EXPECT_FALSE(fWindow->actFileSaveSettings->isEnabled());
  ConnectSim();
  EXPECT_TRUE(fWindow->actFileLoadSettings->isEnabled());
  EXPECT_TRUE(fWindow->actFileSaveSettings->isEnabled());
  // Record asks for a file, then records until chosen again; the status bar says so.
  TOvCaptureControl* capture = fWindow->uCaptureControl;
  fWindow->actFileRecord->trigger();
  ASSERT_TRUE(capture->uCaptureSaveDialog->isVisible());
  // Emits the chosen file directly and hides the dialog, as a Save in it would, without a real
  // file prompt.
  emit capture->uCaptureSaveDialog->fileSelected(QString::fromStdString(fDir.Path("a.orvcap")));
  capture->uCaptureSaveDialog->hide();
  EXPECT_TRUE(capture->Recording());
  EXPECT_TRUE(fWindow->actFileRecord->isChecked());
  EXPECT_EQ(fWindow->uStatusBar->uStatusRecordLbl->text(), "Recording");
  fWindow->actFileRecord->trigger();
  EXPECT_FALSE(capture->Recording());
  EXPECT_FALSE(fWindow->actFileRecord->isChecked());
  EXPECT_EQ(fWindow->uStatusBar->uStatusRecordLbl->text(), "Not recording");
  fWindow->actFileReplay->trigger();
  EXPECT_TRUE(capture->uCaptureOpenDialog->isVisible());
  capture->uCaptureOpenDialog->reject();

  EXPECT_EQ(fWindow->actFileQuit->shortcut(), QKeySequence("Ctrl+Q"));
  fWindow->actFileQuit->trigger();
  EXPECT_FALSE(fWindow->isVisible());
}

// The About text carries the application version, the Qt version and the licence; the shortcuts
// text lists every key tested below.
TEST_F(OvMainFrmTest, AboutAndShortcutsTellVersionQtLicenceAndKeys) {
  CreateWindow();
  const QString about = fWindow->AboutText();
  EXPECT_TRUE(about.contains(OvApp->Settings()->AppInfo().FileVersion));
  EXPECT_TRUE(about.contains(QLatin1String(qVersion())));
  EXPECT_TRUE(about.contains("General Public License"));
  const QString keys = fWindow->ShortcutsText();
  for (const char* key : {"Ctrl+1", "Ctrl+7", "Ctrl+Tab", "Ctrl+Shift+Tab", "Ctrl+F", "F3", "Home"})
    EXPECT_TRUE(keys.contains(key)) << key;
  fWindow->actHelpAbout->trigger();
  auto* box = fWindow->findChild<QMessageBox*>("uAboutBox");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  box->close();
}

// FitOnScreens keeps a rectangle that lies on a screen and otherwise moves it onto the nearest
// one. Worked cases: x 5000 goes to the second screen's right edge, 1920 + 1280 - 891 = 2309. The
// rectangle mostly on the first moves back to 1920 - 891 = 1029. y 0 above the second drops to its
// top, 200. An oversized rectangle becomes the whole first screen.
TEST(OvWindowPlacementTest, ARememberedRectangleComesBackOntoTheScreens) {
  // Two monitors side by side, the right one lower and smaller; task bars cut both.
  const std::vector<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 200, 1280, 984)};
  const struct {
    QRect Stored;
    QRect Expected;
  } cases[] = {
      {QRect(100, 100, 891, 455), QRect(100, 100, 891, 455)},    // on the first: kept
      {QRect(2000, 300, 891, 455), QRect(2000, 300, 891, 455)},  // on the second: kept
      {QRect(5000, 300, 891, 455), QRect(2309, 300, 891, 455)},  // monitor gone: to the nearest
      {QRect(1500, 50, 891, 455), QRect(1029, 50, 891, 455)},    // mostly on the first
      {QRect(1920, 0, 891, 150), QRect(1920, 200, 891, 150)},    // in the gap above the second
      {QRect(-500, -500, 3000, 3000), QRect(0, 0, 1920, 1040)},  // too big: shrunk to fit
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOvWindowPlacement::FitOnScreens(c.Stored, screens), c.Expected) << c.Stored.x();
}

// The folders are kept per kind of file. Follow makes a dialog's selection update its kind, while
// Enter opens it in another kind's folder, so a file chosen there moves the followed kind's
// folder. Clear runs at both ends so the shared state does not leak between tests.
TEST(OvRecentFoldersTest, EachKindOfFileOpensWhereItWasChosenLast) {
  TOvRecentFolders::Clear();
  TTestTempDir a, b;
  EXPECT_EQ(TOvRecentFolders::Folder("Journal", "/fallback"), "/fallback");
  TOvRecentFolders::Remember("Journal", QString::fromStdString(a.Path("j.txt")));
  TOvRecentFolders::Remember("Capture", QString::fromStdString(b.Path("c.orvcap")));
  EXPECT_EQ(TOvRecentFolders::Folder("Journal", "/fallback"), QString::fromStdString(a.Path()));
  EXPECT_EQ(TOvRecentFolders::Folder("Capture", "/fallback"), QString::fromStdString(b.Path()));
  // A dialog follows its kind: it opens in the folder of the last file chosen in any dialog of
  // that kind.
  QFileDialog dialog;
  TOvRecentFolders::Follow(&dialog, "Capture");
  TOvRecentFolders::Enter(&dialog, "Journal");
  EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(a.Path()));
  emit dialog.fileSelected(QString::fromStdString(a.Path("x.orvcap")));
  EXPECT_EQ(TOvRecentFolders::Folder("Capture", "/fallback"), QString::fromStdString(a.Path()));
  TOvRecentFolders::Clear();
}

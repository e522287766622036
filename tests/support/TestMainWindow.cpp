/*
 * Fixture methods that drive the main window as the operator would. SetUp fixes the command line
 * and a freshly reset virtual beacon; CreateWindow builds the window on files in the test's folder
 * and waits for the work it queued at start-up. The port helpers type a name into the combo box's
 * edit and press Open, and ConnectSim then waits on the global application object until the beacon
 * has been read.
 */
#include "TestMainWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/OvApp.h"
#include "framework/KvApp.h"
#include "sim/port/OvSimPort.h"
#include "ui/OvDropDownCombo.h"

void OvMainWindowTest::SetUp() {
  TKvApp::SetCmdLine(QStringLiteral("orvanetools"));
  OvRegisterSimPort();
  // Each test starts from the default virtual beacon, whatever an earlier test left in it.
  OvSimPortReset(OvSimPortDefaultConfig());
}

void OvMainWindowTest::TearDown() {
  // The window goes first, while the test's command line is still set.
  fWindow.reset();
  TKvApp::ResetCmdLine();
}

TOvAppFiles OvMainWindowTest::Files() const {
  return {QString::fromStdString(fDir.Path("orvanetools.ini")),
          QString::fromStdString(fDir.Path("orvanetools.log"))};
}

void OvMainWindowTest::CreateWindow(const std::string& cmdLine, QSize size) {
  if (!cmdLine.empty()) TKvApp::SetCmdLine(QString::fromStdString(cmdLine));
  fWindow = std::make_unique<TOvMainFrm>(Files());
  if (size.isValid()) fWindow->resize(size);
  fWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
  ASSERT_TRUE(OvWaitForQueued()) << "the window's start-up work did not run";
}

void OvMainWindowTest::TypePort(const QString& name) {
  QLineEdit* edit = fWindow->uCommsPortCombo->lineEdit();
  // Selecting all first makes the typed name replace the current text rather than add to it.
  edit->selectAll();
  QTest::keyClicks(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
}

void OvMainWindowTest::OpenPort(const QString& name) {
  TypePort(name);
  fWindow->uCommsOpenBtn->click();
}

void OvMainWindowTest::ConnectSim() {
  OpenPort(QStringLiteral("SIM"));
  ASSERT_TRUE(OvWaitFor([] { return OvApp && OvApp->BeaconValid(); }))
      << "the virtual beacon was not read";
}

std::vector<bool> OvMainWindowTest::VisibleTabs() const {
  std::vector<bool> visible;
  for (int tab = 0; tab < fWindow->uTabPages->count(); ++tab)
    visible.push_back(fWindow->uTabPages->isTabVisible(tab));
  return visible;
}

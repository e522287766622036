// The main window's menu bar, its keyboard shortcuts, the About box and the status bar.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtGlobal>

#include "core/OvApp.h"
#include "core/OvSettings.h"
#include "ui/OvAppPage.h"
#include "ui/OvAppPageManager.h"
#include "ui/OvAppPageSettings.h"
#include "ui/OvCaptureControl.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvMainFrm.h"
#include "ui/OvMainStatus.h"

namespace {

// Adds an entry to the menu and gives it the objectName `name`, so it can be found by that name; a
// key is set only when one is given, so entries without one get no shortcut.
QAction* NewAction(QMenu* menu, const char* name, const QString& text,
                   const QKeySequence& key = QKeySequence()) {
  auto* action = menu->addAction(text);
  action->setObjectName(QLatin1String(name));
  if (!key.isEmpty()) action->setShortcut(key);
  // The keys work wherever the focus is in the window, also with the menu bar hidden.
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

}  // namespace

// Connects to `uCaptureControl`'s record button, so the capture control must exist before this
// runs. The View menu is created empty here; `BuildViewMenu` fills it once the tabs exist.
void TOvMainFrm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("uFileMenu"));
  actFileLoadSettings =
      NewAction(file, "actFileLoadSettings", QStringLiteral("&Load Beacon Settings..."));
  actFileSaveSettings =
      NewAction(file, "actFileSaveSettings", QStringLiteral("&Save Beacon Settings..."));
  file->addSeparator();
  actFileXcvrLog = NewAction(file, "actFileXcvrLog", QStringLiteral("&Transceiver Log..."));
  // Triggering a checkable entry flips its tick by itself. `UpdateMenus` resets the tick from
  // `fLog` each time the File menu opens, so a cancelled start leaves no wrong tick.
  actFileXcvrLog->setCheckable(true);
  actFileRecord = NewAction(file, "actFileRecord", QStringLiteral("&Record Capture..."));
  actFileRecord->setCheckable(true);
  actFileReplay = NewAction(file, "actFileReplay", QStringLiteral("Re&play Capture..."));
  file->addSeparator();
  actFileQuit =
      NewAction(file, "actFileQuit", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

  // The settings page does the loading and saving: its questions, dialogs and checks apply.
  connect(actFileLoadSettings, &QAction::triggered, this, [this] {
    // The settings page is made current before its button is clicked.
    fPageManager->Select(fFormSettings);
    fFormSettings->uSettingsLoadBtn->click();
  });
  connect(actFileSaveSettings, &QAction::triggered, this, [this] {
    fPageManager->Select(fFormSettings);
    fFormSettings->uSettingsSaveBtn->click();
  });
  connect(actFileXcvrLog, &QAction::triggered, this, [this] {
    // This single entry toggles the log: it goes through the same slots as the Stop and Start
    // buttons, depending on whether the log is active.
    if (fLog.Active())
      uLogStopBtnClick();
    else
      uLogStartBtnClick();
  });
  // Clicking the button, instead of calling the recorder, also toggles the button, so its own
  // state and the status-bar connections below follow.
  connect(actFileRecord, &QAction::triggered, uCaptureControl->uCaptureRecordBtn,
          &QPushButton::click);
  connect(actFileReplay, &QAction::triggered, uCaptureControl, &TOvCaptureControl::ChooseReplay);
  // Goes through `QWidget::close`, so the window's usual close handling applies.
  connect(actFileQuit, &QAction::triggered, this, &QWidget::close);
  // The recorder may start or stop through its own button or dialog.
  connect(file, &QMenu::aboutToShow, this, &TOvMainFrm::UpdateMenus);
  // Toggled when the recorder starts from its dialog; clicked when it stops (the button has
  // already toggled itself before the click stops the recorder).
  connect(uCaptureControl->uCaptureRecordBtn, &QPushButton::toggled, this,
          &TOvMainFrm::UpdateStatusBar);
  // Both signals lead to `UpdateStatusBar`, which also sets `actFileRecord`'s tick from
  // `Recording()`.
  connect(uCaptureControl->uCaptureRecordBtn, &QPushButton::clicked, this,
          &TOvMainFrm::UpdateStatusBar);

  // Its entries come with the pages (BuildViewMenu).
  fViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  fViewMenu->setObjectName(QStringLiteral("uViewMenu"));

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("uHelpMenu"));
  // F1 opens the list built by `ShortcutsText`.
  actHelpShortcuts = NewAction(help, "actHelpShortcuts", QStringLiteral("&Keyboard Shortcuts"),
                               QKeySequence(Qt::Key_F1));
  help->addSeparator();
  actHelpAbout = NewAction(help, "actHelpAbout", QStringLiteral("&About Orvane Tools"));
  // Boxes open without blocking, like every other box of the window.
  connect(actHelpShortcuts, &QAction::triggered, this, [this] {
    // Each trigger makes a new box. `WA_DeleteOnClose` frees it when it closes, and `open()` shows
    // it window-modal and returns at once.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Keyboard Shortcuts"),
                                ShortcutsText(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("uShortcutsBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
  connect(actHelpAbout, &QAction::triggered, this, [this] {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Orvane Tools"),
                                AboutText(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("uAboutBox"));
    // The box shows the window's own icon, 64 pixels wide.
    box->setIconPixmap(windowIcon().pixmap(64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
}

// Needs the tabs already added to `uTabPages` and `fViewMenu` created by `BuildMenus`. Adds one
// entry per tab, titled with the tab's text and named by its 1-based position, so the third tab
// gets `actViewPage3` and Ctrl+3.
void TOvMainFrm::BuildViewMenu() {
  QMenu* view = fViewMenu;
  for (int i = 0; i < uTabPages->count(); ++i) {
    const QByteArray name = "actViewPage" + QByteArray::number(i + 1);
    QAction* action = NewAction(
        view, name.constData(), uTabPages->tabText(i),
        i < 9 ? QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)) : QKeySequence());
    // The entry keeps the tab's index, and a hidden tab at that index is never selected.
    connect(action, &QAction::triggered, this, [this, i] {
      if (uTabPages->isTabVisible(i)) uTabPages->setCurrentIndex(i);
    });
    actViewPages << action;
  }
  view->addSeparator();
  actViewNextPage = NewAction(view, "actViewNextPage", QStringLiteral("&Next Page"),
                              QKeySequence(Qt::CTRL | Qt::Key_Tab));
  actViewPrevPage = NewAction(view, "actViewPrevPage", QStringLiteral("&Previous Page"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
  // Shift+Tab arrives as Backtab from most keyboards, as Tab with Shift from some.
  actViewPrevPage->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
  connect(actViewNextPage, &QAction::triggered, this, [this] { SelectNextPage(1); });
  connect(actViewPrevPage, &QAction::triggered, this, [this] { SelectNextPage(-1); });
}

// Adds `count` before the modulo so a step of -1 wraps: with 7 tabs, -1 from tab 0 gives (0-1+7)%7
// = 6. It tries at most `count` positions, the last being the current tab itself. If no tab is
// visible, or there are no tabs, nothing changes.
void TOvMainFrm::SelectNextPage(int step) {
  const int count = uTabPages->count();
  int index = uTabPages->currentIndex();
  for (int i = 0; i < count; ++i) {
    index = (index + step + count) % count;
    if (uTabPages->isTabVisible(index)) {
      uTabPages->setCurrentIndex(index);
      return;
    }
  }
}

// Builds one line per page entry from that entry's actual shortcut, in the platform's native text,
// then adds fixed lines for keys handled elsewhere. Key and description are separated by a tab,
// and a page without a key gets an empty key column.
QString TOvMainFrm::ShortcutsText() const {
  QStringList lines;
  for (QAction* action : actViewPages)
    lines << QStringLiteral("%1\t%2").arg(
        action->shortcut().toString(QKeySequence::NativeText),
        QStringLiteral("%1 page").arg(action->text().remove(QLatin1Char('&'))));
  // These lines are written out here, not read from actions, so they must be kept in step with the
  // keys by hand.
  const struct {
    const char* Keys;
    const char* What;
  } others[] = {
      {"Ctrl+Tab", "Next page"},
      {"Ctrl+Shift+Tab", "Previous page"},
      {"Home", "Fix page: fit every beacon into the plan view"},
      {"Mouse wheel", "Fix page: zoom the plan view about the cursor"},
      {"Ctrl+F", "Journal page: find"},
      {"F3 / Shift+F3", "Journal page: find next / previous"},
      {"Ctrl+Q", "Quit"},
      {"F1", "This list"},
  };
  for (const auto& other : others)
    lines << QStringLiteral("%1\t%2").arg(QLatin1String(other.Keys), QLatin1String(other.What));
  return lines.join(QLatin1Char('\n'));
}

QString TOvMainFrm::AboutText() const {
  // Shows both the Qt version built against and the one loaded at run time, since the two can
  // differ.
  const TKvAppSettings* settings = OvApp->Settings();
  return QStringLiteral(
             "%1\nVersion %2\n\nBuilt with Qt %3, running on Qt %4.\n\n"
             "Licensed under the GNU General Public License, version 3 or later.")
      .arg(settings->AppTitle(), settings->AppInfo().FileVersion, QLatin1String(QT_VERSION_STR),
           QLatin1String(qVersion()));
}

// Runs each time the File menu is about to show, and returns early while the application object or
// the page manager is absent. Load and Save are enabled only while a beacon is shown.
void TOvMainFrm::UpdateMenus() {
  if (!OvApp || !fPageManager) return;
  const bool valid = OvApp->BeaconShown();
  actFileLoadSettings->setEnabled(valid);
  actFileSaveSettings->setEnabled(valid);
  actFileXcvrLog->setChecked(fLog.Active());
  actFileRecord->setChecked(uCaptureControl->Recording());
  // Matches entries to tabs by position, relying on `actViewPages` being in tab order.
  for (int i = 0; i < actViewPages.size(); ++i)
    actViewPages[i]->setEnabled(uTabPages->isTabVisible(i));
}

// Returns early before the application object or the status bar exists.
void TOvMainFrm::UpdateStatusBar() {
  if (!OvApp || !uStatusBar) return;
  TOvMainStatusState state;
  state.BeaconValid = OvApp->BeaconShown();
  state.BeaconId = OvApp->BeaconSettings().XcvrBeaconId;
  state.Info = OvApp->BeaconInfo();
  state.Logging = fLog.Active();
  state.Recording = uCaptureControl->Recording();
  uStatusBar->Show(state);
  // Also sets the record tick, so it follows a recorder started or stopped outside the menu.
  actFileRecord->setChecked(state.Recording);
}

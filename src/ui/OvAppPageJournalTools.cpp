// The journal page's tools: the type and command filters, find (Ctrl+F, F3, Shift+F3), the
// history length, saving to a file and the grid's context menu for copying.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>

#include "core/OvApp.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "journal/OvJournalText.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvJournalExport.h"
#include "ui/OvJournalModel.h"
#include "ui/OvRecentFolders.h"
#include "ui/OvWidgets.h"
#include "util/KvFormat.h"
#include "util/KvPrompt.h"

namespace {

// The upper bound of the history spin box; DoNotifySettingsApply clamps the stored TerminalHistory
// into 1..kHistoryMax before showing it, so a stored 20000 appears as 10000.
constexpr int kHistoryMax = 10000;
// The key under which TOvRecentFolders remembers the save dialog's folder, used both by Follow
// when the dialog is built and by Enter before each opening.
constexpr const char* kFolderKind = "Journal";
// The type filter lists these after "All types", so combo index i (i ≥ 1) stands for kTypes[i -
// 1]; EntryShown depends on this order matching the items BuildFilterBar adds from this same
// array.
const TOvJournalType kTypes[] = {JRNL_INFO, JRNL_ERROR, JRNL_TX, JRNL_RX};

// Find's test: a case-insensitive substring match on the caption first, then on each note,
// stopping at the first hit. The command filter, by contrast, looks at the caption alone.
bool Holds(const TOvJournalEntry& entry, const QString& text) {
  if (QString::fromStdString(entry.EntryCaption).contains(text, Qt::CaseInsensitive)) return true;
  const std::vector<std::string> notes = OvJournalNotes(entry);
  return std::any_of(notes.begin(), notes.end(), [&text](const std::string& note) {
    return QString::fromStdString(note).contains(text, Qt::CaseInsensitive);
  });
}

}  // namespace

// Builds the type combo, the command filter and the find box, plus the find shortcuts; any change
// to either filter re-runs ApplyFilter over every row, and Return in the find box searches
// forward.
QLayout* TOvAppPageJournal::BuildFilterBar() {
  uJournalTypeFilterCmb = new QComboBox;
  uJournalTypeFilterCmb->setObjectName(QStringLiteral("uJournalTypeFilterCmb"));
  uJournalTypeFilterCmb->addItem(QStringLiteral("All types"));
  for (TOvJournalType type : kTypes)
    uJournalTypeFilterCmb->addItem(QLatin1String(OvJournalTypeString(type)));
  uJournalFilterEdit = new QLineEdit;
  uJournalFilterEdit->setObjectName(QStringLiteral("uJournalFilterEdit"));
  uJournalFilterEdit->setPlaceholderText(QStringLiteral("Command (e.g. PING)"));
  uJournalFilterEdit->setClearButtonEnabled(true);
  uJournalFilterEdit->setToolTip(QStringLiteral("Show only entries whose text names this command"));
  uJournalFindEdit = new QLineEdit;
  uJournalFindEdit->setObjectName(QStringLiteral("uJournalFindEdit"));
  uJournalFindEdit->setPlaceholderText(QStringLiteral("Find (Ctrl+F, F3)"));
  uJournalFindEdit->setClearButtonEnabled(true);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Show")));
  bar->addWidget(uJournalTypeFilterCmb);
  bar->addWidget(uJournalFilterEdit, 1);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(QStringLiteral("Find")));
  bar->addWidget(uJournalFindEdit, 1);

  // On an empty grid rowCount() - 1 is -1, so ApplyFilter's loop runs no times.
  connect(uJournalTypeFilterCmb, &QComboBox::currentIndexChanged, this,
          [this] { ApplyFilter(0, fJournal->rowCount() - 1); });
  connect(uJournalFilterEdit, &QLineEdit::textChanged, this,
          [this] { ApplyFilter(0, fJournal->rowCount() - 1); });
  connect(uJournalFindEdit, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  // The keys work anywhere in the window while this page is shown.
  auto shortcut = [this](const QKeySequence& key, auto slot) {
    // Parented to the page, so each shortcut lives and dies with it.
    auto* s = new QShortcut(key, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence::Find, [this] {
    uJournalFindEdit->setFocus(Qt::ShortcutFocusReason);
    uJournalFindEdit->selectAll();
  });
  shortcut(QKeySequence(Qt::Key_F3), [this] { FindNext(false); });
  shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(true); });
  return bar;
}

// Builds the history spin box, the save button with its reusable save dialog, and hooks up the
// grid's context menu; uJournalScrollChk, uJournalClearBtn and uJournalGrid must already exist
// when this runs.
QLayout* TOvAppPageJournal::BuildBottomBar() {
  uJournalHistorySpin = new QSpinBox;
  uJournalHistorySpin->setObjectName(QStringLiteral("uJournalHistorySpin"));
  uJournalHistorySpin->setRange(1, kHistoryMax);
  uJournalHistorySpin->setSuffix(QStringLiteral(" entries"));
  uJournalHistorySpin->setToolTip(QStringLiteral("How many entries the journal keeps"));
  OV_NEW(uJournalSaveBtn, QPushButton, QStringLiteral("Save..."));
  uJournalSaveBtn->setToolTip(QStringLiteral("Save the entries shown, with their details"));
  // Made in its folder: a file dialog reads its first folder at once, and the working folder
  // may hold thousands of files.
  OV_NEW(uJournalSaveDialog, QFileDialog, this, QStringLiteral("Save Journal"),
         TKvApp::GetUserPath(QDir::homePath()));
  uJournalSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  uJournalSaveDialog->setNameFilters(
      {QStringLiteral("Text files (*.txt)"), QStringLiteral("Comma Separated Values (*.csv)")});
  uJournalSaveDialog->setDefaultSuffix(QStringLiteral("txt"));
  TOvRecentFolders::Follow(uJournalSaveDialog, QLatin1String(kFolderKind));
  // Choosing the CSV filter switches the suffix added to a bare name, so "log" becomes "log.csv",
  // and JournalSave then writes CSV because of that name.
  connect(uJournalSaveDialog, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    uJournalSaveDialog->setDefaultSuffix(filter.contains(QStringLiteral("csv")) ? "csv" : "txt");
  });
  // The dialog is opened with open(), not exec(), so the save happens here when a file is chosen.
  connect(uJournalSaveDialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { JournalSave(file); });

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("History")));
  bar->addWidget(uJournalHistorySpin);
  bar->addWidget(uJournalSaveBtn);
  bar->addStretch(1);
  bar->addWidget(uJournalScrollChk);
  bar->addWidget(uJournalClearBtn);

  connect(uJournalHistorySpin, &QSpinBox::valueChanged, this,
          &TOvAppPageJournal::uJournalHistorySpinChange);
  connect(uJournalSaveBtn, &QPushButton::clicked, this, &TOvAppPageJournal::uJournalSaveBtnClick);
  uJournalGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(uJournalGrid, &QWidget::customContextMenuRequested, this,
          &TOvAppPageJournal::uJournalGridContextMenu);
  return bar;
}

// Shows the stored history length without writing it back: the events block makes
// uJournalHistorySpinChange return at once for this setValue.
void TOvAppPageJournal::DoNotifySettingsApply(TKvAppNotification& notification) {
  (void)notification;
  if (!OvApp) return;
  TOvFormEventsBlock block(*this);
  uJournalHistorySpin->setValue(std::clamp(OvApp->Settings()->TerminalHistory(), 1, kHistoryMax));
}

// Stores the new length in the settings and hands it to the model as its capacity; ignored while
// form events are off, as when DoNotifySettingsApply sets the value.
void TOvAppPageJournal::uJournalHistorySpinChange(int value) {
  if (!FormEventsEnabled()) return;
  if (OvApp) OvApp->Settings()->SetTerminalHistory(value);
  // The oldest entries beyond the new length go with the next entry.
  fJournal->SetCapacity(value);
}

// True when either filter narrows the list; a command text of only spaces counts as empty because
// it is trimmed.
bool TOvAppPageJournal::Filtering() const {
  return uJournalTypeFilterCmb->currentIndex() > kAllTypes ||
         !uJournalFilterEdit->text().trimmed().isEmpty();
}

// Out-of-range indices, including the -1 EntryIndexOfRow can give, count as not shown. Example:
// combo index 2 and filter "ping" show an entry only if its type is kTypes[1] (JRNL_ERROR) and its
// caption holds "PING" in any case.
bool TOvAppPageJournal::EntryShown(int index) const {
  if (index < 0 || index >= fJournal->EntryCount()) return false;
  const TOvJournalEntry& entry = fJournal->Entry(index);
  const int type = uJournalTypeFilterCmb->currentIndex();
  if (type > kAllTypes && entry.EntryType != kTypes[type - 1]) return false;
  const QString command = uJournalFilterEdit->text().trimmed();
  return command.isEmpty() ||
         QString::fromStdString(entry.EntryCaption).contains(command, Qt::CaseInsensitive);
}

// Calls setRowHidden only for rows whose state changes, so re-filtering mostly unchanged rows
// costs little view work; with no filter active every row in the range is unhidden.
void TOvAppPageJournal::ApplyFilter(int first, int last) {
  const bool filtering = Filtering();
  for (int row = std::max(0, first); row <= last; ++row) {
    const bool hide = filtering && !EntryShown(fJournal->EntryIndexOfRow(row));
    if (uJournalGrid->isRowHidden(row) != hide) uJournalGrid->setRowHidden(row, hide);
  }
}

// Starts after the row of the entry in the details box and takes at most rows steps, so every row
// is tried once, wrapping round; hidden rows are skipped, so only what the filters show can be
// found.
bool TOvAppPageJournal::FindNext(bool backwards) {
  const QString text = uJournalFindEdit->text().trimmed();
  const int rows = fJournal->rowCount();
  if (text.isEmpty() || rows == 0) return false;
  int start = fJournal->RowOfEntryIndex(fJournal->DetailIdx());
  // With nothing in the details box the start sits just outside the list, so the first step lands
  // on row 0 going forward or on the last row going backward.
  if (start < 0) start = backwards ? rows : -1;
  for (int step = 1; step <= rows; ++step) {
    // The double modulo keeps negative values in 0..rows-1: with rows 5, start 0 and backwards
    // step 1, ((-1 % 5) + 5) % 5 = 4, the last row.
    const int row = ((start + (backwards ? -step : step)) % rows + rows) % rows;
    const int index = fJournal->EntryIndexOfRow(row);
    if (index < 0 || uJournalGrid->isRowHidden(row) || !Holds(fJournal->Entry(index), text))
      continue;
    ShowEntryDetails(index);
    // The row found stays where it is while new rows arrive.
    SetJournalAutoScroll(false);
    uJournalGrid->scrollTo(fJournal->index(row, 0));
    return true;
  }
  return false;
}

// A row with no entry gives an empty string. Without details, each of the model's colCount columns
// is read through data() as the grid shows it, joined by tabs and ended with a newline.
QString TOvAppPageJournal::RowText(int row, bool details) const {
  const int index = fJournal->EntryIndexOfRow(row);
  if (index < 0) return QString();
  if (details) return TOvJournalExport::EntryText(fJournal->Entry(index), fJournal->EntryId(index));
  QStringList cells;
  for (int c = 0; c < TOvJournalModel::colCount; ++c)
    cells << fJournal->data(fJournal->index(row, c)).toString();
  return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString TOvAppPageJournal::ShownRowsText() const {
  QString text;
  // Rows are walked top to bottom, so the text follows the grid's order; hidden rows are left out.
  for (int row = 0; row < fJournal->rowCount(); ++row)
    if (!uJournalGrid->isRowHidden(row)) text += RowText(row, false);
  return text;
}

void TOvAppPageJournal::uJournalGridContextMenu(const QPoint& pos) {
  // rowAt gives -1 below the last row; the two single-row copies are then disabled, while the
  // all-rows and details-box copies stay available.
  const int row = uJournalGrid->rowAt(pos.y());
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("uJournalGridMenu"));
  // A new menu is built for every request, so each one frees itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto copy = [](const QString& text) { QApplication::clipboard()->setText(text); };
  QAction* rowAction = menu->addAction(QStringLiteral("Copy Row"));
  connect(rowAction, &QAction::triggered, this, [this, row, copy] { copy(RowText(row, false)); });
  QAction* detailsAction = menu->addAction(QStringLiteral("Copy Row with Details"));
  connect(detailsAction, &QAction::triggered, this,
          [this, row, copy] { copy(RowText(row, true)); });
  rowAction->setEnabled(row >= 0);
  detailsAction->setEnabled(row >= 0);
  connect(menu->addAction(QStringLiteral("Copy All Rows Shown")), &QAction::triggered, this,
          [this, copy] { copy(ShownRowsText()); });
  QAction* boxAction = menu->addAction(QStringLiteral("Copy Details Box"));
  boxAction->setEnabled(!uJournalDetails->toPlainText().isEmpty());
  connect(boxAction, &QAction::triggered, this,
          [this, copy] { copy(uJournalDetails->toPlainText()); });
  // Not a nested event loop: the choice arrives through the actions.
  menu->popup(uJournalGrid->viewport()->mapToGlobal(pos));
}

// Returns at once if the dialog is already open; otherwise restores the remembered folder and
// proposes a name stamped with the current local time in yyyyMMdd_hhmmss form.
void TOvAppPageJournal::uJournalSaveBtnClick() {
  if (uJournalSaveDialog->isVisible()) return;
  TOvRecentFolders::Enter(uJournalSaveDialog, QLatin1String(kFolderKind));
  uJournalSaveDialog->selectFile(
      QStringLiteral("OrvaneJournal_%1.txt")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"))));
  uJournalSaveDialog->open();
}

bool TOvAppPageJournal::JournalSave(const QString& fileName) {
  // The entries not yet shown are saved too.
  JournalFlush();
  QString error;
  // The filter test is passed as a callback, so the file holds the same entries the grid shows
  // now, and the format follows the file name.
  const bool saved = TOvJournalExport::Save(*fJournal, fileName, error,
                                            [this](int index) { return EntryShown(index); });
  if (!saved)
    KvShowError(KvFormat("The journal cannot be saved to \"%s\": %s",
                         fileName.toStdString().c_str(), error.toStdString().c_str()));
  return saved;
}

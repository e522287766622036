/*
 * Shows journal entries in a table above a details pane, fed through the application object's
 * journal callback. Entries are added to the model as pending, and JournalFlush moves them into
 * the rows. Each timer flush comes no sooner than one interval after the last flush, longer while
 * the grid is hidden, so a burst of entries costs one layout. Flushing fits the new rows' heights
 * from a cache, filters them when filtering is on, and then either scrolls to the bottom or keeps
 * the rows being read in place while the oldest rows are dropped. Clicking a row shows its details
 * and turns auto-scroll off; the check box turns it back on.
 */
#include "ui/OvAppPageJournal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "core/OvApp.h"
#include "core/OvSettings.h"
#include "framework/KvAppLog.h"
#include "journal/OvJournalText.h"
#include "ui/OvJournalDelegate.h"
#include "ui/OvJournalModel.h"
#include "ui/OvWidgets.h"

namespace {

// The details pane's starting height, given through setSizes.
constexpr int kDetailsHeight = 170;
// The grid's minimum height; twice this is its starting height in the splitter.
constexpr int kSplitterMinSize = 150;

// Column widths: at least the designed pixels, wide enough for their usual text.
const struct {
  int Column;
  int Width;
  // Measured in the grid's font, plus 12 px of padding, and used when wider than Width.
  const char* Sample;
} kColumnWidths[] = {
    {TOvJournalModel::colEntry, 40, "000000"},
    {TOvJournalModel::colTime, 80, "00:00:00.000"},
    {TOvJournalModel::colType, 60, "TX MSG"},
};

}  // namespace

// The model is parented to the page, which deletes it.
TOvAppPageJournal::TOvAppPageJournal(QWidget* parent)
    : TOvAppPage(parent), fJournal(new TOvJournalModel(this)) {
  setObjectName(QStringLiteral("OvAppPageJournal"));
  setWindowTitle(QStringLiteral("Journal"));

  uJournalGrid = new QTableView;
  uJournalGrid->setObjectName(QStringLiteral("uJournalGrid"));
  uJournalGrid->setModel(fJournal);
  uJournalGrid->setItemDelegate(new TOvJournalDelegate(uJournalGrid));
  uJournalGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With no selection, a click only picks the entry to detail, through the clicked signal.
  uJournalGrid->setSelectionMode(QAbstractItemView::NoSelection);
  uJournalGrid->setFocusPolicy(Qt::ClickFocus);
  uJournalGrid->setWordWrap(false);
  uJournalGrid->setTextElideMode(Qt::ElideRight);
  uJournalGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Pixel scrolling is needed because JournalFlush shifts the scroll value by the pixel heights of
  // dropped rows; in per-item mode the value would count rows.
  uJournalGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  uJournalGrid->verticalHeader()->hide();
  // Heights are fitted per new row (FitRowHeights); ResizeToContents on the header would
  // measure every row on every change.
  uJournalGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  uJournalGrid->verticalHeader()->setMinimumSectionSize(1);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  // The taller of the grid font and the fixed font plus 6 px, so a one-line row fits either font.
  // RowHeight also uses it as its minimum.
  uJournalGrid->verticalHeader()->setDefaultSectionSize(
      std::max(QFontMetrics(uJournalGrid->font()).height(), QFontMetrics(fixed).height()) + 6);
  QHeaderView* columns = uJournalGrid->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setStretchLastSection(true);
  columns->setHighlightSections(false);
  const QFontMetrics metrics(uJournalGrid->font());
  // For example, if "00:00:00.000" measures 75 px, the time column gets max(80, 87) = 87 px.
  for (const auto& c : kColumnWidths)
    uJournalGrid->setColumnWidth(
        c.Column, std::max(c.Width, metrics.horizontalAdvance(QString::fromLatin1(c.Sample)) + 12));

  uJournalDetails = new QPlainTextEdit;
  uJournalDetails->setObjectName(QStringLiteral("uJournalDetails"));
  uJournalDetails->setReadOnly(true);
  uJournalDetails->setFont(fixed);
  uJournalDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  uJournalDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Three lines at least; the splitter gives it its designed height when there is room.
  uJournalDetails->setMinimumHeight(QFontMetrics(fixed).height() * 3 + 8);

  OV_NEW(AdvSplitter1, QSplitter, Qt::Vertical);
  AdvSplitter1->addWidget(uJournalGrid);
  AdvSplitter1->addWidget(uJournalDetails);
  // No pane can collapse, so the grid keeps its 150 px and the details pane its three lines.
  AdvSplitter1->setChildrenCollapsible(false);
  uJournalGrid->setMinimumHeight(kSplitterMinSize);
  AdvSplitter1->setStretchFactor(0, 1);
  AdvSplitter1->setStretchFactor(1, 0);
  // The grid starts at 300 px and the details pane at 170 px; stretch factors 1 and 0 give later
  // growth to the grid only.
  AdvSplitter1->setSizes({kSplitterMinSize * 2, kDetailsHeight});

  OV_NEW(uJournalScrollChk, QCheckBox, QStringLiteral("Auto Scroll"));
  OV_NEW(uJournalClearBtn, QPushButton, QStringLiteral("Clear"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(BuildFilterBar());
  layout->addWidget(AdvSplitter1, 1);
  layout->addLayout(BuildBottomBar());

  connect(uJournalClearBtn, &QPushButton::clicked, this, &TOvAppPageJournal::uJournalClearBtnClick);
  connect(uJournalScrollChk, &QCheckBox::clicked, this, &TOvAppPageJournal::uJournalScrollChkClick);
  // A cell click passes its row; a header click passes -1, which clears the details. Both turn
  // auto-scroll off.
  connect(uJournalGrid, &QTableView::clicked, this,
          [this](const QModelIndex& index) { uJournalGridClickCell(index.row()); });
  connect(columns, &QHeaderView::sectionClicked, this, [this] { uJournalGridClickCell(-1); });

  // Single-shot, because ScheduleFlush starts it only when it is not already pending.
  fFlushTimer.setSingleShot(true);
  connect(&fFlushTimer, &QTimer::timeout, this, &TOvAppPageJournal::JournalFlush);
  // Started here so the first ScheduleFlush measures elapsed time from construction.
  fSinceFlush.start();
}

TOvAppPageJournal::~TOvAppPageJournal() = default;

void TOvAppPageJournal::DoFormCreate() {
  JournalClear();
  // The application object passes journal entries to one receiver: this page, unless another
  // receiver is assigned already.
  if (OvApp && !OvApp->OnJournalAdd()) {
    // One callback takes a type and strings, the other a ready entry. `this` is recorded as owner
    // so DoFormDestroy detaches only its own callbacks.
    OvApp->SetOnJournalAdd(
        [this](TOvJournalType type, const std::vector<std::string>& msgs) {
          JournalAddEntry(type, msgs);
        },
        this, [this](TOvJournalEntry entry) { JournalAddEntry(std::move(entry)); });
  }
  SetJournalAutoScroll(true);
}

void TOvAppPageJournal::DoFormDestroy() {
  if (OvApp && OvApp->OnJournalAddOwner() == this) OvApp->SetOnJournalAdd(nullptr, nullptr);
  fFlushTimer.stop();
}

void TOvAppPageJournal::SetJournalAutoScroll(bool value) {
  fGridAutoScroll = value;
  uJournalScrollChk->setChecked(value);
}

// The first string becomes the caption and the rest the notes; {"A", "b", "c"} gives caption "A"
// and two notes. An empty list adds nothing.
void TOvAppPageJournal::JournalAddEntry(TOvJournalType termType,
                                        const std::vector<std::string>& termMsgs) {
  if (termMsgs.empty()) return;
  TOvJournalEntry entry;
  entry.EntryCaption = termMsgs[0];
  entry.EntryType = termType;
  entry.Notes.assign(termMsgs.begin() + 1, termMsgs.end());
  JournalAddEntry(std::move(entry));
}

void TOvAppPageJournal::JournalAddEntry(TOvJournalEntry entry) {
  // The time of adding is stamped here, replacing any time the caller set.
  entry.EntryTimestamp = std::chrono::system_clock::now();
  // Information and error entries also go to the application log, one line per string.
  const TOvJournalType type = entry.EntryType;
  if (AppLog && (type == JRNL_INFO || type == JRNL_ERROR)) {
    const TKvAppLogMsgType level = type == JRNL_ERROR ? logError : logInfo;
    AppLog->Add(level, QString::fromStdString(entry.EntryCaption));
    for (const std::string& note : OvJournalNotes(entry))
      AppLog->Add(level, QString::fromStdString(note));
  }
  // Capacity is read from the settings on every add, so a changed history size applies from the
  // next entry.
  if (OvApp) fJournal->SetCapacity(OvApp->Settings()->TerminalHistory());
  fJournal->Add(std::move(entry));
  ScheduleFlush();
}

void TOvAppPageJournal::ScheduleFlush() {
  if (fFlushTimer.isActive()) return;
  const qint64 elapsed = fSinceFlush.elapsed();
  // The wait is the interval less the time since the last flush: a flush 30 ms ago waits interval
  // minus 30 ms, and one older than the interval fires at once.
  const int interval = uJournalGrid->isVisible() ? kFlushIntervalMs : kHiddenFlushIntervalMs;
  fFlushTimer.start(static_cast<int>(std::max<qint64>(0, interval - elapsed)));
}

void TOvAppPageJournal::showEvent(QShowEvent* event) {
  TOvAppPage::showEvent(event);
  // A page shown after being hidden flushes at once rather than waiting out the longer hidden
  // interval.
  JournalFlush();
  if (fScrollWhenShown && fGridAutoScroll && fJournal->rowCount() > 0)
    uJournalGrid->scrollToBottom();
  fScrollWhenShown = false;
}

void TOvAppPageJournal::JournalFlush() {
  // Stopping the timer avoids a redundant timer flush after a forced one from showEvent or the
  // check box. Restarting the elapsed clock spaces the next scheduled flush.
  fFlushTimer.stop();
  fSinceFlush.restart();
  if (!fJournal->FlushPending()) return;
  // Without auto-scroll the rows being read stay put while the oldest rows go: the view moves
  // up by the height of the rows removed above them.
  QHeaderView* header = uJournalGrid->verticalHeader();
  QScrollBar* scroll = uJournalGrid->verticalScrollBar();
  const int before = scroll->value();
  int removed = 0;
  if (!fGridAutoScroll) {
    // Sums the heights of the rows about to be dropped from the top; filtered-out rows are hidden
    // and take no space. Two 20 px rows dropped with the view at 500 leave it at 460.
    for (int row = 0; row < fJournal->PendingDrops(); ++row)
      if (!header->isSectionHidden(row)) removed += header->sectionSize(row);
  }
  const int added = fJournal->Flush();
  const int rows = fJournal->rowCount();
  if (added > 0) {
    // Only the newly added rows are fitted and filtered; existing rows keep theirs.
    FitRowHeights(rows - added, rows - 1);
    if (Filtering()) ApplyFilter(rows - added, rows - 1);
  }
  if (fGridAutoScroll && rows > 0) {
    // A hidden grid has no geometry to scroll in: it goes to the bottom when shown.
    if (uJournalGrid->isVisible())
      uJournalGrid->scrollToBottom();
    else
      fScrollWhenShown = true;
  } else if (removed > 0) {
    uJournalGrid->doItemsLayout();  // the scroll range for the rows as they are now
    scroll->setValue(std::max(0, before - removed));
  }
}

void TOvAppPageJournal::FitRowHeights(int first, int last) {
  QHeaderView* header = uJournalGrid->verticalHeader();
  for (int row = std::max(0, first); row <= last; ++row) {
    const int height = RowHeight(row);
    // Sections are resized only when the height differs, sparing the header needless relayouts.
    if (height != header->sectionSize(row)) header->resizeSection(row, height);
  }
}

int TOvAppPageJournal::RowHeight(int row) {
  const int index = fJournal->EntryIndexOfRow(row);
  const QString text = fJournal->data(fJournal->index(row, TOvJournalModel::colData)).toString();
  // Rows with the same font kind and newline count share one height, so sizeHintForRow runs once
  // per key. A fixed-font three-line entry has key (true, 2).
  const std::pair<bool, int> key{
      index >= 0 && TOvJournalModel::TypeUsesFixedFont(fJournal->Entry(index).EntryType),
      static_cast<int>(text.count(QLatin1Char('\n')))};
  auto known = fRowHeights.find(key);
  if (known != fRowHeights.end()) return known->second;
  // Never below the default section height, even when the size hint is smaller.
  const int height = std::max(uJournalGrid->verticalHeader()->defaultSectionSize(),
                              static_cast<QAbstractItemView*>(uJournalGrid)->sizeHintForRow(row));
  fRowHeights.emplace(key, height);
  return height;
}

// Stops the timer, empties the model, clears the details and turns auto-scroll back on. Cached row
// heights are kept, since they depend only on font kind and line count.
void TOvAppPageJournal::JournalClear() {
  fFlushTimer.stop();
  fJournal->Clear();
  ShowEntryDetails(-1);
  SetJournalAutoScroll(true);
}

void TOvAppPageJournal::ShowEntryDetails(int index) {
  uJournalDetails->clear();
  // The model is told even for -1; an index outside the entries leaves the pane empty.
  fJournal->SetDetailIdx(index);
  if (index < 0 || index >= fJournal->EntryCount()) return;
  const TOvJournalEntry& entry = fJournal->Entry(index);
  // The pane shows the caption, then the timestamp, then, only when there are notes, a blank line
  // and one line per note.
  QStringList lines;
  lines << QString::fromStdString(entry.EntryCaption)
        << QStringLiteral("TimeStamp = ") + TOvJournalModel::TimeText(entry.EntryTimestamp);
  const std::vector<std::string> notes = OvJournalNotes(entry);
  if (!notes.empty()) {
    lines << QString();
    for (const std::string& note : notes) lines << QString::fromStdString(note);
  }
  uJournalDetails->setPlainText(lines.join(QLatin1Char('\n')));
}

void TOvAppPageJournal::uJournalClearBtnClick() {
  JournalClear();
}

void TOvAppPageJournal::uJournalGridClickCell(int row) {
  ShowEntryDetails(row < 0 ? -1 : fJournal->EntryIndexOfRow(row));
  // Reading an entry stops auto-scroll so rows do not move away under the reader.
  SetJournalAutoScroll(false);
}

void TOvAppPageJournal::uJournalScrollChkClick(bool checked) {
  // Ignored while form events are off; the block keeps them off while the state changes.
  if (!FormEventsEnabled()) return;
  TOvFormEventsBlock block(*this);
  SetJournalAutoScroll(checked);
  if (checked) {
    // Turning auto-scroll on flushes pending rows at once, so the scroll reaches the newest entry.
    JournalFlush();
    uJournalGrid->scrollToBottom();
  }
}

/*
 * Holds the journal in a deque with a fixed capacity and publishes changes to views in batches.
 * Every entry has an increasing sequence number. fBaseSeq is the number of the first entry kept,
 * fPubBase is the number of view row 0, and fPubCount is the row count the views were last told.
 * Add only changes the stored entries; Flush compares these counters and sends the row removals
 * and insertions needed to bring the views up to date. EntryIndexOfRow, RowOfEntryIndex and the
 * detail highlight all convert between sequence numbers, entry indexes and view rows through the
 * same counters.
 */
#include "ui/OvJournalModel.h"

#include "journal/OvJournalText.h"

#include <QApplication>
#include <QDateTime>
#include <QPalette>
#include <algorithm>

namespace {

const struct {
  TOvJournalType Type;
  QColor Color;
  bool FixedFont;
} kTypeLooks[] = {
    {JRNL_INFO, QColor(Qt::black), false},
    {JRNL_ERROR, QColor(Qt::red), false},
    {JRNL_TX, QColor(0, 0, 128), true},  // navy
    {JRNL_RX, QColor(128, 0, 0), true},  // maroon
};

// An entry type missing from kTypeLooks falls back to the first look: black text in the
// proportional font.
const auto* LookOf(TOvJournalType type) {
  for (const auto& look : kTypeLooks)
    if (look.Type == type) return &look;
  return &kTypeLooks[0];
}

// Indexed by TColumn, so the headers must stay in the same order as the enum.
const char* const kHeaders[TOvJournalModel::colCount] = {"Entry", "Time", "Type", "Data"};

}  // namespace

TOvJournalModel::TOvJournalModel(QObject* parent)
    : QAbstractTableModel(parent), fFixedFont(QStringLiteral("Courier New")) {
  // If "Courier New" is not installed, the TypeWriter hint lets Qt pick another monospace font.
  fFixedFont.setStyleHint(QFont::TypeWriter);
}

QString TOvJournalModel::TypeText(TOvJournalType type) {
  return QString::fromLatin1(OvJournalTypeString(type));
}
QColor TOvJournalModel::TypeColor(TOvJournalType type) {
  return LookOf(type)->Color;
}
bool TOvJournalModel::TypeUsesFixedFont(TOvJournalType type) {
  return LookOf(type)->FixedFont;
}

QString TOvJournalModel::TimeText(std::chrono::system_clock::time_point time) {
  const qint64 ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString TOvJournalModel::CellText(const std::string& caption) {
  // Decode no more than the cell can show: an error entry may quote a line of any length.
  const size_t limit = static_cast<size_t>(kCellTextMax) * 4;
  // The limit is 256 × 4 = 1024 bytes. Each UTF-8 byte sequence decodes to at most one UTF-16 unit
  // per 1.5 bytes or so, so 1024 bytes yield at least 256 units whenever the caption is that long.
  QString text =
      QString::fromUtf8(caption.data(), static_cast<qsizetype>(std::min(caption.size(), limit)));
  // Cutting the bytes may split a multi-byte character, but whenever bytes were cut this
  // truncation also happens. Example: a 300-character ASCII caption becomes 255 characters plus
  // "…", 256 in total, which is exactly the length the tooltip test looks for.
  if (text.size() > kCellTextMax || caption.size() > limit) {
    text.truncate(kCellTextMax - 1);
    text.append(QChar(0x2026));
  }
  return text;
}

void TOvJournalModel::SetCapacity(int capacity) {
  fCapacity = std::max(1, capacity);
}

int TOvJournalModel::Add(TOvJournalEntry entry) {
  TRow row{std::move(entry), ++fJournalId, QString(), QString()};
  row.DataText = CellText(row.Entry.EntryCaption);
  fRows.push_back(std::move(row));
  // Each dropped entry moves fBaseSeq forward by one. The views still show the dropped rows until
  // the next Flush.
  while (static_cast<int>(fRows.size()) > fCapacity) {
    fRows.pop_front();
    ++fBaseSeq;
  }
  return fJournalId;
}

bool TOvJournalModel::FlushPending() const {
  return fPubBase != fBaseSeq || fPubCount != static_cast<int>(fRows.size());
}

int TOvJournalModel::PendingDrops() const {
  // The number of published rows whose entries are gone, capped at fPubCount because entries added
  // and dropped between flushes were never published.
  return static_cast<int>(std::min<int64_t>(fPubCount, std::max<int64_t>(0, fBaseSeq - fPubBase)));
}

// Worked example: rows 0 to 2 are published (fPubBase 0, fPubCount 3) with capacity 3; five more
// Adds leave sequence numbers 5 to 7 and fBaseSeq 5. Flush removes 3 rows, sets fPubBase to 5 and
// inserts 5 + 3 - 5 = 3 rows, then returns 3.
int TOvJournalModel::Flush() {
  const int64_t dropped = PendingDrops();
  if (dropped > 0) {
    // Dropped entries are always the oldest, so they leave from the top of the view.
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(dropped) - 1);
    fPubBase += dropped;
    fPubCount -= static_cast<int>(dropped);
    endRemoveRows();
  }
  // When every published row is gone, unpublished entries may also have been dropped, so the view
  // restarts at the first entry still kept.
  if (fPubCount == 0) fPubBase = fBaseSeq;
  const int64_t added = fBaseSeq + static_cast<int64_t>(fRows.size()) - (fPubBase + fPubCount);
  if (added > 0) {
    beginInsertRows(QModelIndex(), fPubCount, fPubCount + static_cast<int>(added) - 1);
    fPubCount += static_cast<int>(added);
    endInsertRows();
  }
  return static_cast<int>(std::max<int64_t>(0, added));
}

void TOvJournalModel::Clear() {
  beginResetModel();
  // fBaseSeq moves past the cleared entries rather than back to 0, so sequence numbers are never
  // reused. A view row or detail sequence held from before the clear cannot point at a new entry.
  fBaseSeq += static_cast<int64_t>(fRows.size());
  fRows.clear();
  fPubBase = fBaseSeq;
  fPubCount = 0;
  fDetailSeq = -1;
  fJournalId = 0;
  endResetModel();
}

int TOvJournalModel::EntryIndexOfRow(int row) const {
  if (row < 0 || row >= fPubCount) return -1;
  // Before a Flush, the rows at the top of a view may belong to entries that have already been
  // dropped; those rows get -1.
  const int64_t index = fPubBase + row - fBaseSeq;
  return index >= 0 && index < static_cast<int64_t>(fRows.size()) ? static_cast<int>(index) : -1;
}

int TOvJournalModel::RowOfEntryIndex(int index) const {
  if (index < 0 || index >= EntryCount()) return -1;
  const int64_t row = fBaseSeq + index - fPubBase;
  return row >= 0 && row < fPubCount ? static_cast<int>(row) : -1;
}

int TOvJournalModel::DetailIdx() const {
  // A detail sequence of -1, or one whose entry has been dropped, falls below fBaseSeq.
  if (fDetailSeq < fBaseSeq) return -1;
  return static_cast<int>(fDetailSeq - fBaseSeq);
}

void TOvJournalModel::EmitRowChanged(int64_t seq) {
  const int64_t row = seq - fPubBase;
  // Nothing is signalled for -1 or for an entry that is not a published view row.
  if (seq < 0 || row < 0 || row >= fPubCount) return;
  emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), colCount - 1),
                   {Qt::BackgroundRole, Qt::ForegroundRole});
}

void TOvJournalModel::SetDetailIdx(int index) {
  const int64_t previous = fDetailSeq;
  // An index out of range clears the highlight. Only the old and new rows are repainted, and only
  // when the highlight changes.
  fDetailSeq = index >= 0 && index < EntryCount() ? fBaseSeq + index : -1;
  if (previous == fDetailSeq) return;
  EmitRowChanged(previous);
  EmitRowChanged(fDetailSeq);
}

const TOvJournalModel::TRow* TOvJournalModel::RowAt(int row) const {
  const int index = EntryIndexOfRow(row);
  return index < 0 ? nullptr : &fRows[index];
}

int TOvJournalModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : fPubCount;
}

int TOvJournalModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant TOvJournalModel::data(const QModelIndex& index, int role) const {
  const TRow* row = index.isValid() ? RowAt(index.row()) : nullptr;
  if (!row) return QVariant();
  // The highlight is found by sequence number rather than by index, so it stays on the same entry
  // when older entries are dropped.
  const bool highlighted = fPubBase + index.row() == fDetailSeq;
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case colEntry:
          return row->Id;
        case colTime:
          // TimeText is mutable, so data() can cache the text the first time the row is shown.
          if (row->TimeText.isEmpty()) row->TimeText = TimeText(row->Entry.EntryTimestamp);
          return row->TimeText;
        case colType:
          return TypeText(row->Entry.EntryType);
        case colData:
          return row->DataText;
        default:
          return QVariant();
      }
    case Qt::ToolTipRole:
      // A cut caption is exactly kCellTextMax characters long (see CellText), so only such cells
      // get the tooltip.
      return index.column() == colData && row->DataText.size() >= kCellTextMax
                 ? QVariant(QStringLiteral("Click the row to see the whole text below."))
                 : QVariant();
    case Qt::ForegroundRole:
      return highlighted ? QApplication::palette().color(QPalette::HighlightedText)
                         : TypeColor(row->Entry.EntryType);
    case Qt::BackgroundRole:
      return highlighted ? QVariant(QApplication::palette().color(QPalette::Highlight))
                         : QVariant();
    case Qt::FontRole:
      // Only the Data cell of a type with FixedFont set uses the monospace font.
      return index.column() == colData && TypeUsesFixedFont(row->Entry.EntryType)
                 ? QVariant(fFixedFont)
                 : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == colEntry ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return QVariant();
  }
}

QVariant TOvJournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QVariant();
  return section >= 0 && section < colCount ? QVariant(QString::fromLatin1(kHeaders[section]))
                                            : QVariant();
}

Qt::ItemFlags TOvJournalModel::flags(const QModelIndex& index) const {
  // Cells are enabled but cannot be selected; the row shown in the details box is marked through
  // the Background and Foreground roles instead.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

#pragma once
// The journal page's entries as a table model: a bounded list, oldest first, each entry with
// its running number. New entries are stored at once but reach the views in batches (Flush),
// so that a burst of traffic costs one view update per frame instead of one per entry, and
// dropping the oldest entries costs the same at 10000 entries as at 100.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>

#include "journal/OvJournal.h"

class TOvJournalModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { colEntry = 0, colTime, colType, colData, colCount };
  // A "Data" cell shows at most this many characters (the details box shows the whole text):
  // laying out a cell of thousands of characters dominates a row's repaint.
  static constexpr int kCellTextMax = 256;

  explicit TOvJournalModel(QObject* parent = nullptr);

  // Most entries kept (at least 1). Takes effect at the next Add.
  void SetCapacity(int capacity);
  int Capacity() const { return fCapacity; }

  // Appends an entry, numbers it and drops the oldest beyond the capacity. Views see the change
  // at the next Flush. Returns the entry's number.
  int Add(TOvJournalEntry entry);
  // Publishes the entries added and dropped since the last flush to the views, in order.
  // Returns the number of rows inserted at the bottom.
  int Flush();
  bool FlushPending() const;
  // The rows the next Flush removes from the top (entries dropped since the last flush).
  int PendingDrops() const;
  // Empties the list (at once, for the views too); numbering restarts at 1.
  void Clear();

  int EntryCount() const { return static_cast<int>(fRows.size()); }
  const TOvJournalEntry& Entry(int index) const { return fRows[index].Entry; }
  int EntryId(int index) const { return fRows[index].Id; }
  // The number of the last entry added; the next one gets JournalId() + 1.
  int JournalId() const { return fJournalId; }

  // The entry of a view row, or -1 when that entry has been dropped since the last flush.
  int EntryIndexOfRow(int row) const;
  // The view row of an entry, or -1 when it is not (or not yet) shown.
  int RowOfEntryIndex(int index) const;

  // The entry shown in the details box (highlighted), -1 for none or when it has been dropped.
  int DetailIdx() const;
  void SetDetailIdx(int index);

  // The look of an entry type: the "Type" text and the text colour of its row.
  static QString TypeText(TOvJournalType type);
  static QColor TypeColor(TOvJournalType type);
  static bool TypeUsesFixedFont(TOvJournalType type);
  // A caption cut to kCellTextMax characters with an ellipsis.
  static QString CellText(const std::string& caption);
  // A time stamp as local time "hh:nn:ss.zzz".
  static QString TimeText(std::chrono::system_clock::time_point time);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct TRow {
    TOvJournalEntry Entry;
    int Id;
    mutable QString TimeText;  // made when the row is first shown: local time is costly
    QString DataText;
  };
  const TRow* RowAt(int row) const;
  void EmitRowChanged(int64_t seq);

  std::deque<TRow> fRows;
  int fCapacity = 100;
  int fJournalId = 0;
  int64_t fBaseSeq = 0;  // sequence number of fRows.front()
  int64_t fPubBase = 0;  // sequence number of view row 0
  int fPubCount = 0;     // rows the views know of
  int64_t fDetailSeq = -1;
  QFont fFixedFont;
};

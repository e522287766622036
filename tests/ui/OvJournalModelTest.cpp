/*
 * Tests the journal table model. Entries passed to Add wait in a pending batch and become rows
 * only at Flush, which announces them in one insertion. The capacity bounds how many entries are
 * kept: the oldest are recycled, while the Entry column keeps a running number that restarts only
 * at Clear. Further cases check the text, colour and font for each entry type, the cut of long
 * cell text, the time format, the detail highlight that follows its entry until the entry is
 * recycled, and the four column headers.
 */
#include "ui/OvJournalModel.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QSignalSpy>
#include <string>

namespace {

// Stamps the entry with the current time; a test that needs a fixed time overwrites EntryTimestamp
// afterwards.
TOvJournalEntry MakeEntry(const std::string& caption, TOvJournalType type = JRNL_INFO) {
  TOvJournalEntry entry;
  entry.EntryCaption = caption;
  entry.EntryTimestamp = std::chrono::system_clock::now();
  entry.EntryType = type;
  return entry;
}

// Reads any role as text, so a role with no value reads as an empty string rather than failing.
QString Cell(const TOvJournalModel& model, int row, int column, int role = Qt::DisplayRole) {
  return model.data(model.index(row, column), role).toString();
}

}  // namespace

// Worked case: with capacity 3, entries 1 to 4 leave only 2, 3 and 4, numbered by JournalId, which
// counts every entry ever added (4). Entry 5 then pushes out 2, so the rows read 3 to 5. Clear
// resets the count, so the next entry is numbered 1 again.
TEST(OvJournalModel, RecyclesOldestEntriesAndKeepsNumbering) {
  TOvJournalModel model;
  model.SetCapacity(3);
  for (int i = 1; i <= 4; ++i) model.Add(MakeEntry("entry " + std::to_string(i)));
  model.Flush();
  ASSERT_EQ(model.rowCount(), 3);
  ASSERT_EQ(model.EntryCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(model, row, TOvJournalModel::colEntry), QString::number(row + 2));
    EXPECT_EQ(Cell(model, row, TOvJournalModel::colData), QString("entry %1").arg(row + 2));
    EXPECT_EQ(model.Entry(row).EntryCaption, "entry " + std::to_string(row + 2));
  }
  EXPECT_EQ(model.JournalId(), 4);

  model.Add(MakeEntry("entry 5"));
  model.Flush();
  EXPECT_EQ(Cell(model, 0, TOvJournalModel::colEntry), "3");
  EXPECT_EQ(Cell(model, 2, TOvJournalModel::colEntry), "5");

  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.EntryCount(), 0);
  EXPECT_EQ(model.JournalId(), 0);
  model.Add(MakeEntry("again"));
  model.Flush();
  EXPECT_EQ(Cell(model, 0, TOvJournalModel::colEntry), "1");
}

TEST(OvJournalModel, ViewsSeeNewRowsOnlyAtFlushInOneBatch) {
  TOvJournalModel model;
  model.SetCapacity(100);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  for (int i = 0; i < 10; ++i) model.Add(MakeEntry("line"));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(model.FlushPending());
  EXPECT_EQ(model.Flush(), 10);
  EXPECT_EQ(model.rowCount(), 10);
  ASSERT_EQ(inserted.count(), 1);
  // The rowsInserted arguments are parent, first row and last row, so one signal covering rows 0
  // to 9 means a single batch.
  EXPECT_EQ(inserted[0][1].toInt(), 0);
  EXPECT_EQ(inserted[0][2].toInt(), 9);
  EXPECT_FALSE(model.FlushPending());
  EXPECT_EQ(model.Flush(), 0);
  EXPECT_EQ(inserted.count(), 1);
}

// Seven entries added at capacity 3 outlive all three shown rows and four of themselves; only 8, 9
// and 10 survive.
TEST(OvJournalModel, BatchLargerThanCapacityShowsOnlyTheNewestInOrder) {
  TOvJournalModel model;
  model.SetCapacity(3);
  for (int i = 1; i <= 3; ++i) model.Add(MakeEntry(std::to_string(i)));
  model.Flush();
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  for (int i = 4; i <= 10; ++i) model.Add(MakeEntry(std::to_string(i)));
  // Until the flush, rows whose entries are gone read as empty rather than as other entries.
  EXPECT_EQ(model.rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_FALSE(model.data(model.index(row, TOvJournalModel::colData)).isValid());
    EXPECT_EQ(model.EntryIndexOfRow(row), -1);
  }
  // Flush counts only the surviving new rows (three), not the seven added, and replaces the old
  // rows with one removal.
  EXPECT_EQ(model.Flush(), 3);
  EXPECT_EQ(removed.count(), 1);
  ASSERT_EQ(model.rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(model, row, TOvJournalModel::colData), QString::number(row + 8));
    EXPECT_EQ(Cell(model, row, TOvJournalModel::colEntry), QString::number(row + 8));
    EXPECT_EQ(model.EntryIndexOfRow(row), row);
    EXPECT_EQ(model.RowOfEntryIndex(row), row);
  }
}

// Lowering the capacity drops nothing at once; EntryCount stays 5 until the next Add trims to the
// two newest, 5 and 6.
TEST(OvJournalModel, LoweredCapacityShrinksAtTheNextEntryAndRowsStayConsistent) {
  TOvJournalModel model;
  model.SetCapacity(5);
  for (int i = 1; i <= 5; ++i) model.Add(MakeEntry(std::to_string(i)));
  model.Flush();
  model.SetCapacity(2);
  EXPECT_EQ(model.EntryCount(), 5);
  model.Add(MakeEntry("6"));
  model.Flush();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Cell(model, 0, TOvJournalModel::colData), "5");
  EXPECT_EQ(Cell(model, 1, TOvJournalModel::colData), "6");
}

// Each type has its own Type text and foreground colour; only TX and RX entries put a fixed-width
// font on the Data cell.
TEST(OvJournalModel, LooksFollowTheEntryType) {
  const struct {
    TOvJournalType Type;
    const char* Text;
    QColor Color;
    bool Fixed;
  } cases[] = {
      {JRNL_INFO, "INFO", QColor(Qt::black), false},
      {JRNL_ERROR, "ERROR", QColor(Qt::red), false},
      {JRNL_TX, "TX MSG", QColor(0, 0, 128), true},
      {JRNL_RX, "RX MSG", QColor(128, 0, 0), true},
  };
  TOvJournalModel model;
  for (const auto& c : cases) model.Add(MakeEntry("caption", c.Type));
  model.Flush();
  for (int row = 0; row < 4; ++row) {
    const auto& c = cases[row];
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Cell(model, row, TOvJournalModel::colType), c.Text);
    // The colour is checked on every column, not only the Type cell.
    for (int column = 0; column < TOvJournalModel::colCount; ++column)
      EXPECT_EQ(model.data(model.index(row, column), Qt::ForegroundRole).value<QColor>(), c.Color);
    const QVariant font = model.data(model.index(row, TOvJournalModel::colData), Qt::FontRole);
    EXPECT_EQ(font.isValid(), c.Fixed);
    if (c.Fixed) {
      EXPECT_EQ(font.value<QFont>().family(), "Courier New");
    }
    // Only the "Data" cell changes font.
    EXPECT_FALSE(model.data(model.index(row, TOvJournalModel::colType), Qt::FontRole).isValid());
  }
}

// The cut starts just past 256 characters: a 256-character caption stays whole, while 257 or more
// is cut to kCellTextMax characters ending in an ellipsis (U+2026).
TEST(OvJournalModel, CellShowsAtMostAFewHundredCharacters) {
  const struct {
    size_t Length;
    bool Cut;
  } cases[] = {{0, false}, {10, false}, {256, false}, {257, true}, {20000, true}};
  for (const auto& c : cases) {
    const std::string caption(c.Length, 'x');
    const QString text = TOvJournalModel::CellText(caption);
    SCOPED_TRACE(c.Length);
    if (c.Cut) {
      EXPECT_EQ(text.size(), TOvJournalModel::kCellTextMax);
      EXPECT_EQ(text.back(), QChar(0x2026));
    } else {
      EXPECT_EQ(text, QString::fromStdString(caption));
    }
  }
  // The entry itself keeps the whole text.
  TOvJournalModel model;
  // Uses the default capacity, so the single entry lands in row 0.
  model.Add(MakeEntry(std::string(5000, 'y'), JRNL_ERROR));
  model.Flush();
  EXPECT_EQ(model.Entry(0).EntryCaption.size(), 5000u);
  EXPECT_EQ(Cell(model, 0, TOvJournalModel::colData).size(), TOvJournalModel::kCellTextMax);
}

TEST(OvJournalModel, TimeColumnShowsLocalTimeWithMilliseconds) {
  TOvJournalEntry entry = MakeEntry("t");
  // A QDateTime built from a date and a time is local time, so the column reads back the same wall
  // clock; 45 ms shows zero-padded as "045".
  const QDateTime when(QDate(2016, 3, 5), QTime(9, 7, 3, 45));
  entry.EntryTimestamp =
      std::chrono::system_clock::time_point(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
  TOvJournalModel model;
  model.Add(entry);
  model.Flush();
  EXPECT_EQ(Cell(model, 0, TOvJournalModel::colTime), "09:07:03.045");
}

// The highlight is a BackgroundRole value on the detailed row. Each recycled entry moves its index
// down by one, and once the entry itself is recycled the index becomes -1. An index with no entry,
// such as 7 here, is refused and leaves -1.
TEST(OvJournalModel, DetailHighlightFollowsItsEntryAndEndsWhenRecycled) {
  TOvJournalModel model;
  model.SetCapacity(3);
  for (int i = 0; i < 3; ++i) model.Add(MakeEntry("e"));
  model.Flush();
  model.SetDetailIdx(1);
  EXPECT_EQ(model.DetailIdx(), 1);
  auto highlighted = [&](int row) {
    return model.data(model.index(row, 0), Qt::BackgroundRole).isValid();
  };
  EXPECT_FALSE(highlighted(0));
  EXPECT_TRUE(highlighted(1));

  model.Add(MakeEntry("e"));  // the shown entry moves up a row
  model.Flush();
  EXPECT_EQ(model.DetailIdx(), 0);
  EXPECT_TRUE(highlighted(0));
  EXPECT_FALSE(highlighted(1));

  model.Add(MakeEntry("e"));  // and is recycled out
  model.Flush();
  EXPECT_EQ(model.DetailIdx(), -1);
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(highlighted(row));

  model.SetDetailIdx(7);
  EXPECT_EQ(model.DetailIdx(), -1);
}

TEST(OvJournalModel, HeadersAreTheFourColumns) {
  TOvJournalModel model;
  const char* headers[] = {"Entry", "Time", "Type", "Data"};
  ASSERT_EQ(model.columnCount(), 4);
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]);
}

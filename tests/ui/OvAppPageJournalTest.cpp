/*
 * Exercises the journal page through its widgets and its model. Entries go in through
 * JournalAddEntry and wait as pending until a per-frame flush moves them into TOvJournalModel;
 * only then do they become grid rows. The fixture builds and shows the page in SetUp and destroys
 * it in TearDown. Settle waits for that flush and for queued events, so every check of rows,
 * heights or scrolling comes after it. The base tests cover numbering and recycling under a
 * bounded history, the details pane and highlight, row heights and painting, auto-scroll and the
 * application log. The tools subclass adds save, filter, find, history length and copy.
 */
#include "ui/OvAppPageJournal.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <memory>

#include "UiTestUtil.h"
#include "framework/KvAppLog.h"
#include "journal/OvJournalText.h"
#include "messages/OvCmdMsgSys.h"
#include "support/TestLines.h"
#include "support/TestTempDir.h"
#include "support/TestWait.h"
#include "ui/OvJournalModel.h"
#include "util/KvPrompt.h"

namespace {

class OvAppPageJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // OvCreatePage hands back a page whose create and update hooks have already run, as the
    // manager test checks. The 700x480 size shows fewer rows than the sixty the scroll tests add,
    // so the vertical scroll bar gets a range above zero.
    fPage.reset(OvCreatePage<TOvAppPageJournal>());
    fPage->resize(700, 480);
    fPage->show();
  }
  void TearDown() override {
    // FormDestroy runs while the page still exists and before unique_ptr deletes it. This is the
    // same order the lifecycle test uses: FormDestroy, then delete.
    fPage->FormDestroy();
    fPage.reset();
  }

  // The first string becomes the entry's caption and any further strings become its notes, as the
  // details tests show. An empty vector adds no entry.
  void Add(TOvJournalType type, std::vector<std::string> msgs) {
    fPage->JournalAddEntry(type, msgs);
  }
  void AddMany(int count) {
    // Each entry carries one note, so these rows are all alike and their details start with the
    // same caption.
    for (int i = 0; i < count; ++i) Add(JRNL_RX, {"Received SYS_ALIVE command", "note"});
  }
  // Lets the page take its pending rows, as it does once per frame, and the view follow.
  void Settle() {
    // Polls until FlushPending returns false, meaning no pending rows were left to move. Then it
    // drains queued events so that row heights and scrolling, which follow the inserted rows, have
    // run before the test looks.
    ASSERT_TRUE(OvWaitFor([&] { return !Model()->FlushPending(); })) << "no flush came";
    ASSERT_TRUE(OvWaitForQueued());
  }
  TOvJournalModel* Model() const { return fPage->Journal(); }
  QString Cell(int row, int column) const {
    return Model()->data(Model()->index(row, column)).toString();
  }
  void ClickRow(int row) {
    QTableView* grid = fPage->uJournalGrid;
    // Clicks the centre of the Data cell. The row must be on screen, which is why callers scroll
    // to it first.
    const QRect rect = grid->visualRect(Model()->index(row, TOvJournalModel::colData));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
  }
  bool Highlighted(int row) const {
    // A row counts as highlighted when column 0 returns any valid background. A plain row returns
    // an invalid QVariant.
    return Model()->data(Model()->index(row, 0), Qt::BackgroundRole).isValid();
  }
  QScrollBar* Scroll() const { return fPage->uJournalGrid->verticalScrollBar(); }

  std::unique_ptr<TOvAppPageJournal> fPage;
};

}  // namespace

TEST_F(OvAppPageJournalTest, StartsEmptyNumberingFromOneWithAutoScroll) {
  EXPECT_EQ(fPage->Caption(), "Journal");
  EXPECT_EQ(Model()->rowCount(), 0);
  EXPECT_TRUE(fPage->JournalAutoScroll());
  EXPECT_TRUE(fPage->uJournalScrollChk->isChecked());
  EXPECT_EQ(fPage->uJournalScrollChk->text(), "Auto Scroll");
  EXPECT_EQ(fPage->uJournalClearBtn->text(), "Clear");
  EXPECT_TRUE(fPage->uJournalDetails->isReadOnly());
  // Row heights are fitted per new row, never by measuring every row on every change.
  EXPECT_NE(fPage->uJournalGrid->verticalHeader()->sectionResizeMode(0),
            QHeaderView::ResizeToContents);
  // The first entry is numbered 1, not 0, in the Entry column.
  Add(JRNL_INFO, {"first"});
  Settle();
  EXPECT_EQ(Cell(0, TOvJournalModel::colEntry), "1");
  EXPECT_EQ(Cell(0, TOvJournalModel::colType), "INFO");
  EXPECT_EQ(Cell(0, TOvJournalModel::colData), "first");
}

TEST_F(OvAppPageJournalTest, FourthEntryRecyclesTheFirstRowWithHistoryThree) {
  // A capacity of three means the fourth entry takes the place of the oldest one.
  Model()->SetCapacity(3);
  for (const char* caption : {"a", "b", "c", "d"}) Add(JRNL_INFO, {caption});
  Settle();
  ASSERT_EQ(Model()->rowCount(), 3);
  const char* captions[] = {"b", "c", "d"};
  for (int row = 0; row < 3; ++row) {
    // Entry "a" (number 1) is gone, so row r holds entry r + 2: row 0 shows "2" and "b", and row 2
    // shows "4" and "d".
    EXPECT_EQ(Cell(row, TOvJournalModel::colEntry), QString::number(row + 2));
    EXPECT_EQ(Cell(row, TOvJournalModel::colData), captions[row]);
    EXPECT_EQ(Model()->Entry(row).EntryCaption, captions[row]);
  }
  SaveScreenshot(fPage.get(), "journal_recycled");

  // Numbers keep rising across recycling and restart at 1 only after "Clear".
  Add(JRNL_INFO, {"e"});
  Settle();
  EXPECT_EQ(Cell(2, TOvJournalModel::colEntry), "5");
  // Clear acts at once: both counts drop to zero without a Settle. The next entry is numbered from
  // 1 again.
  fPage->uJournalClearBtn->click();
  EXPECT_EQ(Model()->rowCount(), 0);
  EXPECT_EQ(Model()->EntryCount(), 0);
  Add(JRNL_INFO, {"f"});
  Settle();
  EXPECT_EQ(Cell(0, TOvJournalModel::colEntry), "1");
}

TEST_F(OvAppPageJournalTest, EmptyMessageArrayIsIgnored) {
  Add(JRNL_ERROR, {});
  Settle();
  EXPECT_EQ(Model()->rowCount(), 0);
  // JournalId staying 0 shows that the ignored call used up no entry number.
  EXPECT_EQ(Model()->JournalId(), 0);
}

TEST_F(OvAppPageJournalTest, BurstReachesTheGridInOneFlushPerFrameAndInOrder) {
  QSignalSpy inserted(Model(), &QAbstractItemModel::rowsInserted);
  // Two hundred entries against the default history of one hundred. Before the flush the model
  // still has no rows.
  for (int i = 1; i <= 200; ++i) Add(JRNL_TX, {"Transmitted " + std::to_string(i)});
  EXPECT_EQ(Model()->rowCount(), 0);  // nothing repainted per entry
  Settle();
  // All two hundred arrive in one flush, so the view gets exactly one rowsInserted signal.
  EXPECT_EQ(inserted.count(), 1);
  ASSERT_EQ(Model()->rowCount(), 100);  // the default history
  for (int row = 0; row < 100; ++row)
    ASSERT_EQ(Cell(row, TOvJournalModel::colData), QString("Transmitted %1").arg(row + 101));
}

TEST_F(OvAppPageJournalTest, DetailsShowCaptionTimeStampAndNotes) {
  Add(JRNL_INFO, {"Opened serial port \"SIM\"..."});
  Add(JRNL_RX, {"Received SYS_INFO command", "Received Len = 5 bytes (in 11 chars)",
                "Received Data = \"$02...\""});
  Settle();

  fPage->ShowEntryDetails(0);
  QStringList lines = fPage->uJournalDetails->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 2);  // no empty line without notes
  EXPECT_EQ(lines[0], "Opened serial port \"SIM\"...");
  EXPECT_TRUE(lines[1].startsWith("TimeStamp = "));
  // "TimeStamp = " is twelve characters long, so mid(12) leaves exactly the text of the Time cell.
  EXPECT_EQ(lines[1].mid(12), Cell(0, TOvJournalModel::colTime));
  EXPECT_TRUE(Highlighted(0));

  fPage->ShowEntryDetails(1);
  lines = fPage->uJournalDetails->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "Received SYS_INFO command");
  // With notes, a blank line separates caption and timestamp from the notes, giving 2 + 1 + 2 = 5
  // lines here.
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Received Len = 5 bytes (in 11 chars)");
  EXPECT_EQ(lines[4], "Received Data = \"$02...\"");
  EXPECT_FALSE(Highlighted(0));
  EXPECT_TRUE(Highlighted(1));

  // An index past the last row empties the details pane and removes every highlight.
  fPage->ShowEntryDetails(2);  // outside the list
  EXPECT_TRUE(fPage->uJournalDetails->toPlainText().isEmpty());
  EXPECT_FALSE(Highlighted(0));
  EXPECT_FALSE(Highlighted(1));
}

TEST_F(OvAppPageJournalTest, RowsFitTheirLinesPerFontWithoutMeasuringEveryRow) {
  // Rows of the same font and line count share a height; each pair is measured once.
  const struct {
    TOvJournalType Type;
    const char* Caption;
  } rows[] = {{JRNL_INFO, "one line"},     {JRNL_INFO, "two\nlines"}, {JRNL_RX, "two\nlines"},
              {JRNL_TX, "three\nline\ns"}, {JRNL_INFO, "two\nmore"},  {JRNL_INFO, "again one"}};
  // The captions cover one, two and three lines across three fonts, with two repeats that should
  // reuse a height already measured.
  for (const auto& row : rows) Add(row.Type, {row.Caption});
  Settle();
  QTableView* grid = fPage->uJournalGrid;
  const int standard = grid->verticalHeader()->defaultSectionSize();
  for (int row = 0; row < Model()->rowCount(); ++row) {
    const int measured = static_cast<QAbstractItemView*>(grid)->sizeHintForRow(row);
    // Each row must equal the larger of the header's default size and the view's own size hint, so
    // fitted heights never shrink a row below the default.
    EXPECT_EQ(grid->rowHeight(row), std::max(standard, measured)) << rows[row].Caption;
  }
  // Row 3 has three lines and row 1 has two, so row 3 must be taller; row 0 has one line and stays
  // at the default size.
  EXPECT_GT(grid->rowHeight(3), grid->rowHeight(1));
  EXPECT_EQ(grid->rowHeight(0), standard);
}

TEST_F(OvAppPageJournalTest, CellsLookAsTheStyleDrawsThem) {
  // The grid draws its cells the short way: pixel for pixel what the style's drawing gives.
  Add(JRNL_INFO, {"Opened serial port \"SIM\"..."});
  // Three hundred characters make the Data text too wide for its column, so elision is compared as
  // well.
  Add(JRNL_ERROR, {"Rx Checksum Error (Rx='$" + std::string(300, 'A') + "')"});
  Add(JRNL_TX, {"Transmitted PING_SEND command"});
  Add(JRNL_RX, {"Received XCVR_USBL command"});
  Add(JRNL_INFO, {"two\nlines"});
  Add(JRNL_RX, {"Received STATUS_STATE command"});
  Settle();
  // Row 3 is highlighted so that the background drawing is compared too.
  fPage->ShowEntryDetails(3);  // a highlighted row
  QTableView* grid = fPage->uJournalGrid;
  grid->setColumnWidth(TOvJournalModel::colType, 30);  // "TX MSG" elided too
  // This grab is painted by the grid's own delegate. The next grab is painted by a plain
  // QStyledItemDelegate over the same rows, and the two images must match pixel for pixel.
  const QImage shortWay = grid->viewport()->grab().toImage();
  QAbstractItemDelegate* own = grid->itemDelegate();
  QStyledItemDelegate styled;
  grid->setItemDelegate(&styled);
  const QImage styleWay = grid->viewport()->grab().toImage();
  // The own delegate goes back in before the test ends, because the styled one lives on the stack
  // and is destroyed at the end of the test.
  grid->setItemDelegate(own);
  // The two images are written out only when they differ, so a mismatch can be inspected.
  if (shortWay != styleWay) {
    shortWay.save("/tmp/p1d/short.png");
    styleWay.save("/tmp/p1d/style.png");
  }
  EXPECT_TRUE(shortWay == styleWay);
}

TEST_F(OvAppPageJournalTest, HiddenGridTakesItsRowsAndShowsTheNewestWhenShown) {
  fPage->hide();
  AddMany(60);
  // Settle fills the model even while the page is hidden.
  Settle();
  EXPECT_EQ(Model()->rowCount(), 60);
  fPage->show();
  // Showing the page lays the grid out; after the queued events run, the view must sit at the
  // bottom, on the newest row.
  ASSERT_TRUE(OvWaitForQueued());
  EXPECT_GT(Scroll()->maximum(), 0);
  EXPECT_EQ(Scroll()->value(), Scroll()->maximum());
}

TEST_F(OvAppPageJournalTest, LongErrorLineIsCutInTheGridAndWholeInTheDetails) {
  // The line holds more than six thousand characters, far past the cell limit.
  const std::string line = "Bad line \"$" + std::string(6000, 'A') + "\"";
  Add(JRNL_ERROR, {line});
  Settle();
  // The grid cell is cut to exactly kCellTextMax characters, while the details pane keeps the full
  // line.
  EXPECT_EQ(Cell(0, TOvJournalModel::colData).size(), TOvJournalModel::kCellTextMax);
  fPage->ShowEntryDetails(0);
  EXPECT_EQ(fPage->uJournalDetails->toPlainText().split('\n')[0].toStdString(), line);
}

TEST_F(OvAppPageJournalTest, ClickingARowStopsAutoScrollAndTickingResumesIt) {
  AddMany(60);
  Settle();
  EXPECT_EQ(Scroll()->value(), Scroll()->maximum());
  EXPECT_GT(Scroll()->maximum(), 0);

  // Row 0 must be visible so that ClickRow can reach it.
  fPage->uJournalGrid->scrollToTop();
  ClickRow(0);
  EXPECT_FALSE(fPage->JournalAutoScroll());
  EXPECT_FALSE(fPage->uJournalScrollChk->isChecked());
  // DetailIdx is the model's index of the entry shown in details; the row clicked here is 0.
  EXPECT_EQ(Model()->DetailIdx(), 0);
  EXPECT_TRUE(fPage->uJournalDetails->toPlainText().startsWith("Received SYS_ALIVE command"));
  SaveScreenshot(fPage.get(), "journal_row_clicked");

  AddMany(10);  // the clicked row stays where it is
  Settle();
  // With auto-scroll off, new rows leave the view where the operator put it.
  EXPECT_EQ(Scroll()->value(), 0);

  // Ticking the box turns auto-scroll on again, and form events must be enabled afterwards.
  fPage->uJournalScrollChk->click();
  EXPECT_TRUE(fPage->JournalAutoScroll());
  EXPECT_TRUE(fPage->FormEventsEnabled());
  AddMany(10);
  Settle();
  EXPECT_EQ(Scroll()->value(), Scroll()->maximum());

  // A click on the header clears the details and also stops auto-scroll.
  QHeaderView* header = fPage->uJournalGrid->horizontalHeader();
  // Clicks five pixels into the second header section, at half the header's height.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  EXPECT_TRUE(fPage->uJournalDetails->toPlainText().isEmpty());
  EXPECT_EQ(Model()->DetailIdx(), -1);
  EXPECT_FALSE(fPage->JournalAutoScroll());
}

TEST_F(OvAppPageJournalTest, RecycledDetailEntryKeepsItsTextButLosesTheHighlight) {
  Model()->SetCapacity(3);
  // Three entries fill a capacity of three, so the next entry recycles row 0, the one clicked.
  for (const char* caption : {"a", "b", "c"}) Add(JRNL_INFO, {caption});
  Settle();
  ClickRow(0);
  const QString text = fPage->uJournalDetails->toPlainText();
  EXPECT_TRUE(text.startsWith("a\n"));
  Add(JRNL_INFO, {"d"});
  Settle();
  // The entry on show was dropped, so DetailIdx goes to -1 and no row stays highlighted. The pane
  // still keeps its text.
  EXPECT_EQ(Model()->DetailIdx(), -1);
  EXPECT_EQ(fPage->uJournalDetails->toPlainText(), text);
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(Highlighted(row));
}

TEST_F(OvAppPageJournalTest, InformationAndErrorEntriesGoToTheApplicationLog) {
  TTestTempDir dir;
  auto log = std::make_unique<TKvAppLog>(QStringLiteral("Journal Test"),
                                         QString::fromStdString(dir.Path("test.log")));
  TKvAppLog* previous = AppLog;
  // AppLog is a global; it points at this test's log until the old pointer is put back below.
  AppLog = log.get();
  const size_t before = log->Lines().size();

  Add(JRNL_ERROR, {"An error", "first note", "second note"});
  Add(JRNL_RX, {"Received SYS_INFO command", "Received Len = 5 bytes (in 11 chars)"});
  Add(JRNL_TX, {"Transmitted SYS_INFO command"});
  Add(JRNL_INFO, {"Closed serial port \"SIM\"."});

  const std::deque<QString>& lines = log->Lines();
  // Four entries produce four log lines: the ERROR caption, one line for each of its two notes,
  // and the INFO caption. RX and TX entries add none.
  ASSERT_EQ(lines.size(), before + 4);
  const struct {
    const char* Level;
    const char* Text;
  } expected[] = {{"ERROR", "An error"},
                  {"ERROR", "first note"},
                  {"ERROR", "second note"},
                  {"INFO", "Closed serial port 'SIM'."}};
  for (size_t i = 0; i < 4; ++i) {
    const QString& line = lines[before + i];
    // Each line is checked for the level between commas and for the quoted text at its end.
    EXPECT_TRUE(line.contains(QString(",%1,").arg(expected[i].Level))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QString("\"%1\"").arg(expected[i].Text))) << line.toStdString();
  }
  AppLog = previous;
}

// ---- The journal as a working tool: save, filter, find, history length, copy -------------------

namespace {

// Adds a temporary folder for saved files, and helpers that read back a file and list the rows the
// filter leaves visible.
class OvAppPageJournalToolsTest : public OvAppPageJournalTest {
 protected:
  // A small journal of every kind, with notes that need quoting in CSV.
  void AddSample() {
    // The notes hold commas, quotes and equals signs, so CSV quoting gets exercised. The five
    // entries carry 0, 2, 2, 0 and 1 notes: five notes in all.
    Add(JRNL_INFO, {"Opened serial port \"SIM\"."});
    Add(JRNL_TX, {"Transmitted PING_SEND command", "Transmitted Data = \"#40...\"", "DestId = 3"});
    Add(JRNL_RX, {"Received PING_RESP command", "Received Len = 40 bytes", "SrcId = 3, range"});
    Add(JRNL_ERROR, {"Port \"SIM\" failed, closed"});
    Add(JRNL_RX, {"Received STATUS_STATE command", "Depth = 12.5"});
    Settle();
  }
  std::vector<int> ShownRows() const {
    std::vector<int> rows;
    for (int row = 0; row < Model()->rowCount(); ++row)
      if (!fPage->uJournalGrid->isRowHidden(row)) rows.push_back(row);
    return rows;
  }
  static QString ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened reads as an empty string, so the checks that follow fail rather
    // than crash.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  TTestTempDir fDir;
};

TEST_F(OvAppPageJournalToolsTest, SavesEveryEntryWithItsDetailsAsTextOrCsv) {
  AddSample();
  const std::string text = fDir.Path("journal.txt");
  ASSERT_TRUE(fPage->JournalSave(QString::fromStdString(text)));
  const QStringList lines = ReadFile(text).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5 + 5);  // five head lines and five notes
  EXPECT_TRUE(lines[0].startsWith("1  ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith("  INFO  Opened serial port \"SIM\"."));
  // Notes are indented by four spaces beneath their entry's head line.
  EXPECT_EQ(lines[2], "    Transmitted Data = \"#40...\"");
  EXPECT_TRUE(lines[7].contains("ERROR  Port \"SIM\" failed, closed"));

  const std::string csv = fDir.Path("journal.csv");
  ASSERT_TRUE(fPage->JournalSave(QString::fromStdString(csv)));
  const QString all = ReadFile(csv);
  EXPECT_TRUE(all.startsWith("Entry,Time,Type,Data,Details\r\n"));
  // Quotes doubled, commas and the notes' line breaks inside one quoted cell.
  EXPECT_TRUE(
      all.contains(",TX MSG,Transmitted PING_SEND command,\"Transmitted Data = "
                   "\"\"#40...\"\"\nDestId = 3\"\r\n"))
      << all.toStdString();
  EXPECT_TRUE(all.contains(",ERROR,\"Port \"\"SIM\"\" failed, closed\",\r\n"));
  // One header line and five records each end in CRLF, making six. Line breaks between notes are
  // bare LF inside a quoted cell, so they are not counted.
  EXPECT_EQ(all.count("\r\n"), 6);
}

TEST_F(OvAppPageJournalToolsTest, AFileThatCannotBeWrittenSaysSoAndLeavesNothingHalfWritten) {
  AddSample();
  struct TRecorder : TKvPrompt {
    void ShowMessage(TKvPromptKind kind, const std::string& text) override {
      if (kind == TKvPromptKind::Error) Errors.push_back(text);
    }
    std::vector<std::string> Errors;
  } prompts;
  TKvPrompt* previous = KvSetPrompt(&prompts);
  const std::string path = fDir.Path("missing-folder/journal.txt");
  EXPECT_FALSE(fPage->JournalSave(QString::fromStdString(path)));
  // The old prompt goes back before any ASSERT, so a failed check cannot leave the recorder
  // installed.
  KvSetPrompt(previous);
  ASSERT_EQ(prompts.Errors.size(), 1u);
  EXPECT_NE(prompts.Errors[0].find("journal cannot be saved"), std::string::npos);
  // A failed save leaves no file behind at the path.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(OvAppPageJournalToolsTest, FiltersByTypeAndCommandAlsoForNewRowsAndTheSavedFile) {
  AddSample();
  const struct {
    int Type;
    const char* Command;
    std::vector<int> Rows;
  } cases[] = {
      {TOvAppPageJournal::kAllTypes, "", {0, 1, 2, 3, 4}},
      {1 + JRNL_ERROR, "", {3}},
      {1 + JRNL_RX, "", {2, 4}},
      {TOvAppPageJournal::kAllTypes, "ping", {1, 2}},
      {1 + JRNL_RX, "PING", {2}},
      {1 + JRNL_INFO, "PING", {}},
  };
  for (const auto& c : cases) {
    fPage->uJournalTypeFilterCmb->setCurrentIndex(c.Type);
    fPage->uJournalFilterEdit->setText(c.Command);
    // Each case sets both filters at once, so a case never depends on the one before it.
    EXPECT_EQ(ShownRows(), c.Rows) << c.Type << " " << c.Command;
  }
  // Rows that arrive later follow the filter in force, and a save takes only what is shown.
  fPage->uJournalTypeFilterCmb->setCurrentIndex(TOvAppPageJournal::kAllTypes);
  fPage->uJournalFilterEdit->setText("PING");
  Add(JRNL_RX, {"Received SYS_ALIVE command"});
  Add(JRNL_TX, {"Transmitted PING_SEND command"});
  Settle();
  // Row 5 (SYS_ALIVE) is hidden as soon as it arrives, while row 6 (PING_SEND) is shown beside
  // rows 1 and 2.
  EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2, 6}));
  const std::string path = fDir.Path("ping.txt");
  ASSERT_TRUE(fPage->JournalSave(QString::fromStdString(path)));
  const QString saved = ReadFile(path);
  // Only visible rows are saved: PING_SEND appears in rows 1 and 6, so it is counted twice, and
  // SYS_ALIVE is absent.
  EXPECT_EQ(saved.count("PING_SEND"), 2);
  EXPECT_FALSE(saved.contains("SYS_ALIVE"));
}

TEST_F(OvAppPageJournalToolsTest, FindGoesFromMatchToMatchInCaptionsAndNotesAndWraps) {
  AddSample();
  fPage->uJournalFindEdit->setText("sim");  // in entries 1 and 4 (rows 0 and 3)
  // The search ignores case: "sim" matches the quoted "SIM" in the captions of rows 0 and 3.
  ASSERT_TRUE(fPage->FindNext());
  EXPECT_EQ(Model()->DetailIdx(), 0);
  EXPECT_FALSE(fPage->JournalAutoScroll());  // the row found stays where it is
  ASSERT_TRUE(fPage->FindNext());
  EXPECT_EQ(Model()->DetailIdx(), 3);
  ASSERT_TRUE(fPage->FindNext());
  EXPECT_EQ(Model()->DetailIdx(), 0);  // wrapped round
  // FindNext(true) searches backwards, so from row 0 it wraps round to row 3.
  ASSERT_TRUE(fPage->FindNext(true));
  EXPECT_EQ(Model()->DetailIdx(), 3);
  // In the notes too; rows the filter hides are skipped.
  fPage->uJournalFindEdit->setText("depth =");
  ASSERT_TRUE(fPage->FindNext());
  EXPECT_EQ(Model()->DetailIdx(), 4);
  // The TX filter hides row 4, the only entry with "Depth =", so no match is left.
  fPage->uJournalTypeFilterCmb->setCurrentIndex(1 + JRNL_TX);
  EXPECT_FALSE(fPage->FindNext());
  fPage->uJournalFindEdit->setText("no such text");
  EXPECT_FALSE(fPage->FindNext());
}

TEST_F(OvAppPageJournalToolsTest, AReceivedLineKeptWithoutNotesShowsFindsAndSavesThem) {
  // As the window's journal receives a report: the line and its class, the notes made later.
  const std::string line = OvTestLine({0x01, 0x78, 0x56, 0x34, 0x12});
  // This entry is built from a decoded message rather than from strings. The test expects its
  // notes to appear in details, in find results and in the saved file even so.
  TOvCmdMsgRxSysAlive msg;
  msg.SetRecordsFields(false);
  ASSERT_EQ(msg.DecodeStr(line), cdec_OK);
  fPage->JournalAddEntry(OvJournalRxEntry(msg, &OvRxClass<TOvCmdMsgRxSysAlive>));
  Add(JRNL_INFO, {"after"});
  Settle();
  EXPECT_EQ(Cell(0, TOvJournalModel::colData), "Received SYS_ALIVE command");
  EXPECT_EQ(Cell(0, TOvJournalModel::colType), "RX MSG");

  const QStringList notes = {"Received Len = 7 bytes (in 15 chars)",
                             QString("Received Data = \"%1\"").arg(line.c_str()),
                             "CmdId = SYS_ALIVE (0x01)", "Uptime = 0x12345678 (305419896)"};
  fPage->ShowEntryDetails(0);
  // mid(3) skips the caption, the timestamp and the blank line, leaving only the notes.
  EXPECT_EQ(fPage->uJournalDetails->toPlainText().split('\n').mid(3).join('|').toStdString(),
            notes.join('|').toStdString());

  fPage->uJournalFindEdit->setText("305419896");
  // Starting the search from row 1 means the match in row 0 can only be reached by wrapping.
  fPage->ShowEntryDetails(1);
  ASSERT_TRUE(fPage->FindNext());
  EXPECT_EQ(Model()->DetailIdx(), 0);

  const std::string file = fDir.Path("journal.txt");
  ASSERT_TRUE(fPage->JournalSave(QString::fromStdString(file)));
  const QStringList lines = ReadFile(file).split('\n', Qt::SkipEmptyParts);
  // One head line and four notes for the received entry, plus the head line of "after".
  ASSERT_EQ(lines.size(), 1 + notes.size() + 1);
  for (int i = 0; i < notes.size(); ++i)
    EXPECT_EQ(lines[1 + i].toStdString(), ("    " + notes[i]).toStdString());
}

TEST_F(OvAppPageJournalToolsTest, CtrlFFocusesFindAndF3FindsTheNext) {
  AddSample();
  fPage->activateWindow();
  // The page must be the active window, or the key shortcuts below would not arrive.
  ASSERT_TRUE(QTest::qWaitForWindowActive(fPage.get()));
  fPage->uJournalGrid->setFocus();
  QTest::keyClick(fPage->uJournalGrid, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(fPage->uJournalFindEdit->hasFocus());
  QTest::keyClicks(fPage->uJournalFindEdit, "command");
  QTest::keyClick(fPage->uJournalFindEdit, Qt::Key_Return);
  // "command" occurs in the captions of rows 1, 2 and 4. Return finds row 1, F3 moves on to row 2,
  // and Shift+F3 goes back to row 1.
  EXPECT_EQ(Model()->DetailIdx(), 1);
  QTest::keyClick(fPage->uJournalGrid, Qt::Key_F3);
  EXPECT_EQ(Model()->DetailIdx(), 2);
  QTest::keyClick(fPage->uJournalGrid, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Model()->DetailIdx(), 1);
}

TEST_F(OvAppPageJournalToolsTest, HistoryLengthSetOnThePageBoundsTheJournal) {
  // The spin box sets the model's capacity, so it limits both the stored entries and the grid
  // rows.
  fPage->uJournalHistorySpin->setValue(3);
  AddMany(5);
  Settle();
  EXPECT_EQ(Model()->EntryCount(), 3);
  EXPECT_EQ(Model()->rowCount(), 3);
  // Five entries with room for three keep entries 3, 4 and 5, so row 0 shows "3".
  EXPECT_EQ(Cell(0, TOvJournalModel::colEntry), "3");
}

TEST_F(OvAppPageJournalToolsTest, WithoutAutoScrollTheRowBeingReadStaysPutWhileOldRowsGo) {
  // A history of sixty, and sixty entries, leaves the journal full, so every new entry recycles
  // the oldest row.
  fPage->uJournalHistorySpin->setValue(60);
  AddMany(60);
  Settle();
  // Read an entry in the middle: clicking it turns auto-scroll off.
  QTableView* grid = fPage->uJournalGrid;
  // Row 30 is centred so that it is on screen and has rows both above and below it.
  grid->scrollTo(Model()->index(30, 0), QAbstractItemView::PositionAtCenter);
  ClickRow(30);
  ASSERT_FALSE(fPage->JournalAutoScroll());
  const int entry = Model()->EntryId(Model()->EntryIndexOfRow(30));
  // The entry's number and its on-screen top are recorded, to be compared once ten more entries
  // have arrived.
  const int y = grid->visualRect(Model()->index(30, 0)).top();
  // Ten new entries recycle the ten oldest rows; the row read moves up ten rows in the model
  // but not on the screen.
  AddMany(10);
  Settle();
  const int row = Model()->RowOfEntryIndex(Model()->DetailIdx());
  // Ten rows are dropped from the top, so the entry read moves from row 30 to row 20. It keeps the
  // same entry number and the same pixel position.
  ASSERT_EQ(row, 20);
  EXPECT_EQ(Model()->EntryId(Model()->EntryIndexOfRow(row)), entry);
  EXPECT_EQ(grid->visualRect(Model()->index(row, 0)).top(), y);
}

TEST_F(OvAppPageJournalToolsTest, CopiesARowItsDetailsOrEveryRowShown) {
  AddSample();
  // RowText with false gives the four cells of the row, separated by tabs. Cell 1 holds the time
  // and is not checked.
  const QStringList cells = fPage->RowText(1, false).trimmed().split('\t');
  ASSERT_EQ(cells.size(), 4);
  EXPECT_EQ(cells[0], "2");
  EXPECT_EQ(cells[2], "TX MSG");
  EXPECT_EQ(cells[3], "Transmitted PING_SEND command");
  const QString details = fPage->RowText(1, true);
  // With true, the notes follow on lines of their own, indented by four spaces.
  EXPECT_TRUE(details.contains("\n    DestId = 3\n"));
  fPage->uJournalTypeFilterCmb->setCurrentIndex(1 + JRNL_RX);
  // Under the RX filter only rows 2 and 4 are shown, giving two lines.
  EXPECT_EQ(fPage->ShownRowsText().count('\n'), 2);
  // A row index of -1 yields empty text.
  EXPECT_TRUE(fPage->RowText(-1, false).isEmpty());
}

}  // namespace

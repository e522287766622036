#include "ui/OvAppPageJournal.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

#include "UiTestUtil.h"
#include "framework/KvAppLog.h"
#include "ui/OvJournalModel.h"
#include "util/TestTempDir.h"

namespace {

class OvAppPageJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fPage.reset(OvCreatePage<TOvAppPageJournal>());
    fPage->resize(700, 480);
    fPage->show();
  }
  void TearDown() override {
    fPage->FormDestroy();
    fPage.reset();
  }

  void Add(TOvJournalType type, std::vector<std::string> msgs) {
    fPage->JournalAddEntry(type, msgs);
  }
  void AddMany(int count) {
    for (int i = 0; i < count; ++i) Add(JRNL_RX, {"Received SYS_ALIVE command", "note"});
  }
  // Lets the page take its pending rows, as it does once per frame.
  void Settle() {
    QTest::qWait(TOvAppPageJournal::kFlushIntervalMs * 2);
    ASSERT_FALSE(Model()->FlushPending());
  }
  TOvJournalModel* Model() const { return fPage->Journal(); }
  QString Cell(int row, int column) const {
    return Model()->data(Model()->index(row, column)).toString();
  }
  void ClickRow(int row) {
    QTableView* grid = fPage->uJournalGrid;
    const QRect rect = grid->visualRect(Model()->index(row, TOvJournalModel::colData));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
  }
  bool Highlighted(int row) const {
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
  Add(JRNL_INFO, {"first"});
  Settle();
  EXPECT_EQ(Cell(0, TOvJournalModel::colEntry), "1");
  EXPECT_EQ(Cell(0, TOvJournalModel::colType), "INFO");
  EXPECT_EQ(Cell(0, TOvJournalModel::colData), "first");
}

TEST_F(OvAppPageJournalTest, FourthEntryRecyclesTheFirstRowWithHistoryThree) {
  Model()->SetCapacity(3);
  for (const char* caption : {"a", "b", "c", "d"}) Add(JRNL_INFO, {caption});
  Settle();
  ASSERT_EQ(Model()->rowCount(), 3);
  const char* captions[] = {"b", "c", "d"};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(row, TOvJournalModel::colEntry), QString::number(row + 2));
    EXPECT_EQ(Cell(row, TOvJournalModel::colData), captions[row]);
    EXPECT_EQ(Model()->Entry(row).EntryCaption, captions[row]);
  }
  SaveScreenshot(fPage.get(), "journal_recycled");

  // Numbers keep rising across recycling and restart at 1 only after "Clear".
  Add(JRNL_INFO, {"e"});
  Settle();
  EXPECT_EQ(Cell(2, TOvJournalModel::colEntry), "5");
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
  EXPECT_EQ(Model()->JournalId(), 0);
}

TEST_F(OvAppPageJournalTest, BurstReachesTheGridInOneFlushPerFrameAndInOrder) {
  QSignalSpy inserted(Model(), &QAbstractItemModel::rowsInserted);
  for (int i = 1; i <= 200; ++i) Add(JRNL_TX, {"Transmitted " + std::to_string(i)});
  EXPECT_EQ(Model()->rowCount(), 0);  // nothing repainted per entry
  Settle();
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
  EXPECT_EQ(lines[1].mid(12), Cell(0, TOvJournalModel::colTime));
  EXPECT_TRUE(Highlighted(0));

  fPage->ShowEntryDetails(1);
  lines = fPage->uJournalDetails->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "Received SYS_INFO command");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Received Len = 5 bytes (in 11 chars)");
  EXPECT_EQ(lines[4], "Received Data = \"$02...\"");
  EXPECT_FALSE(Highlighted(0));
  EXPECT_TRUE(Highlighted(1));

  fPage->ShowEntryDetails(2);  // outside the list
  EXPECT_TRUE(fPage->uJournalDetails->toPlainText().isEmpty());
  EXPECT_FALSE(Highlighted(0));
  EXPECT_FALSE(Highlighted(1));
}

TEST_F(OvAppPageJournalTest, LongErrorLineIsCutInTheGridAndWholeInTheDetails) {
  const std::string line = "Bad line \"$" + std::string(6000, 'A') + "\"";
  Add(JRNL_ERROR, {line});
  Settle();
  EXPECT_EQ(Cell(0, TOvJournalModel::colData).size(), TOvJournalModel::kCellTextMax);
  fPage->ShowEntryDetails(0);
  EXPECT_EQ(fPage->uJournalDetails->toPlainText().split('\n')[0].toStdString(), line);
}

TEST_F(OvAppPageJournalTest, ClickingARowStopsAutoScrollAndTickingResumesIt) {
  AddMany(60);
  Settle();
  EXPECT_EQ(Scroll()->value(), Scroll()->maximum());
  EXPECT_GT(Scroll()->maximum(), 0);

  fPage->uJournalGrid->scrollToTop();
  ClickRow(0);
  EXPECT_FALSE(fPage->JournalAutoScroll());
  EXPECT_FALSE(fPage->uJournalScrollChk->isChecked());
  EXPECT_EQ(Model()->DetailIdx(), 0);
  EXPECT_TRUE(fPage->uJournalDetails->toPlainText().startsWith("Received SYS_ALIVE command"));
  SaveScreenshot(fPage.get(), "journal_row_clicked");

  AddMany(10);  // the clicked row stays where it is
  Settle();
  EXPECT_EQ(Scroll()->value(), 0);

  fPage->uJournalScrollChk->click();
  EXPECT_TRUE(fPage->JournalAutoScroll());
  EXPECT_TRUE(fPage->FormEventsEnabled());
  AddMany(10);
  Settle();
  EXPECT_EQ(Scroll()->value(), Scroll()->maximum());

  // A click on the header clears the details and also stops auto-scroll.
  QHeaderView* header = fPage->uJournalGrid->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  EXPECT_TRUE(fPage->uJournalDetails->toPlainText().isEmpty());
  EXPECT_EQ(Model()->DetailIdx(), -1);
  EXPECT_FALSE(fPage->JournalAutoScroll());
}

TEST_F(OvAppPageJournalTest, RecycledDetailEntryKeepsItsTextButLosesTheHighlight) {
  Model()->SetCapacity(3);
  for (const char* caption : {"a", "b", "c"}) Add(JRNL_INFO, {caption});
  Settle();
  ClickRow(0);
  const QString text = fPage->uJournalDetails->toPlainText();
  EXPECT_TRUE(text.startsWith("a\n"));
  Add(JRNL_INFO, {"d"});
  Settle();
  EXPECT_EQ(Model()->DetailIdx(), -1);
  EXPECT_EQ(fPage->uJournalDetails->toPlainText(), text);
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(Highlighted(row));
}

TEST_F(OvAppPageJournalTest, InformationAndErrorEntriesGoToTheApplicationLog) {
  TTestTempDir dir;
  auto log = std::make_unique<TKvAppLog>(QStringLiteral("Journal Test"),
                                         QString::fromStdString(dir.Path("test.log")));
  TKvAppLog* previous = AppLog;
  AppLog = log.get();
  const size_t before = log->Lines().size();

  Add(JRNL_ERROR, {"An error", "first note", "second note"});
  Add(JRNL_RX, {"Received SYS_INFO command", "Received Len = 5 bytes (in 11 chars)"});
  Add(JRNL_TX, {"Transmitted SYS_INFO command"});
  Add(JRNL_INFO, {"Closed serial port \"SIM\"."});

  const std::deque<QString>& lines = log->Lines();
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
    EXPECT_TRUE(line.contains(QString(",%1,").arg(expected[i].Level))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QString("\"%1\"").arg(expected[i].Text))) << line.toStdString();
  }
  AppLog = previous;
}

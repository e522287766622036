#pragma once
// The journal page: one grid row for every information line, error line, transmitted command
// and received reply, newest at the bottom, and a details box with the full text of a clicked
// entry. It keeps its own bounded copy of the entries (the application object only passes them
// on) and copies information and error entries into the application log.

#include <QElapsedTimer>
#include <QTimer>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "journal/OvJournal.h"
#include "ui/OvAppPage.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableView;
class TOvJournalModel;

class TOvAppPageJournal : public TOvAppPage {
  Q_OBJECT
 public:
  // The views take new rows at most ten times a second (each time the grid scrolls and paints
  // every row it shows: at the 25 Hz status stream, per report, that is most of the program's
  // time), and while the page is hidden four times a second.
  static constexpr int kFlushIntervalMs = 100;
  static constexpr int kHiddenFlushIntervalMs = 250;

  explicit TOvAppPageJournal(QWidget* parent = nullptr);
  ~TOvAppPageJournal() override;

  bool JournalAutoScroll() const { return fGridAutoScroll; }
  void SetJournalAutoScroll(bool value);

  // The application object's journal event: termMsgs[0] is the caption, the rest the notes.
  void JournalAddEntry(TOvJournalType termType, const std::vector<std::string>& termMsgs);
  // The same for a whole entry (a received line with its notes made later): stamped now.
  void JournalAddEntry(TOvJournalEntry entry);
  // Empties grid and list, clears the details, numbering back to 0, auto-scroll on.
  void JournalClear();
  // Shows entry `index` of the list in the details box and highlights its row; an index
  // outside the list clears the box and the highlight.
  void ShowEntryDetails(int index);
  // Hands the entries added since the last flush to the grid now (normally done by a timer at
  // most once per frame): fits the new rows' heights and scrolls when auto-scroll is on (a
  // hidden grid scrolls when it is shown).
  void JournalFlush();

  // The entries (oldest first) with their numbers, the detail index and the grid's model.
  TOvJournalModel* Journal() const { return fJournal; }

  // Writes the entries the filter shows, every one with its details, to a file: CSV for a
  // ".csv" name, text otherwise. False, with an error box, when it cannot.
  bool JournalSave(const QString& fileName);
  // Whether the type and command filters show an entry (an index into Journal()).
  bool EntryShown(int index) const;
  // Selects the next (or previous) shown entry whose text holds the find text, after the one in
  // the details box, wrapping round; false when none does.
  bool FindNext(bool backwards = false);
  // The text a copy from the grid's context menu puts on the clipboard: a row as a line of
  // tab-separated cells, or with its details as the saved text file has it.
  QString RowText(int row, bool details) const;
  // The shown rows, one line each.
  QString ShownRowsText() const;

  // The type filter's entries: all types, then one per entry type in TOvJournalType order.
  static constexpr int kAllTypes = 0;

  QTableView* uJournalGrid = nullptr;
  QSplitter* AdvSplitter1 = nullptr;
  QPlainTextEdit* uJournalDetails = nullptr;
  QCheckBox* uJournalScrollChk = nullptr;
  QPushButton* uJournalClearBtn = nullptr;
  QComboBox* uJournalTypeFilterCmb = nullptr;
  QLineEdit* uJournalFilterEdit =
      nullptr;  // shows entries whose caption holds this text (a command name)
  QLineEdit* uJournalFindEdit = nullptr;
  QSpinBox* uJournalHistorySpin = nullptr;  // the TerminalHistory setting
  QPushButton* uJournalSaveBtn = nullptr;
  QFileDialog* uJournalSaveDialog = nullptr;

 protected:
  void DoFormCreate() override;
  void DoFormDestroy() override;
  void DoNotifySettingsApply(TKvAppNotification& notification) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void uJournalClearBtnClick();
  void uJournalGridClickCell(int row);
  void uJournalScrollChkClick(bool checked);
  void uJournalSaveBtnClick();
  void uJournalHistorySpinChange(int value);
  void uJournalGridContextMenu(const QPoint& pos);

 private:
  void ScheduleFlush();
  QLayout* BuildFilterBar();
  QLayout* BuildBottomBar();
  // Hides the rows of [first, last] the filters do not show; all rows when first is 0 and last
  // the last row.
  void ApplyFilter(int first, int last);
  bool Filtering() const;
  void FitRowHeights(int first, int last);
  int RowHeight(int row);

  TOvJournalModel* fJournal = nullptr;
  bool fGridAutoScroll = true;
  QTimer fFlushTimer;
  QElapsedTimer fSinceFlush;
  bool fScrollWhenShown = false;
  // A row's fitted height depends only on the font of its "Data" cell and the number of lines
  // the cell shows (no word wrap): measured once per pair instead of once per row.
  std::map<std::pair<bool, int>, int> fRowHeights;
};

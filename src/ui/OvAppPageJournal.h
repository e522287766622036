#pragma once
// The journal page: one grid row for every information line, error line, transmitted command
// and received reply, newest at the bottom, and a details box with the full text of a clicked
// entry. It keeps its own bounded copy of the entries (the application object only passes them
// on) and copies information and error entries into the application log.

#include <QElapsedTimer>
#include <QTimer>
#include <string>
#include <vector>

#include "core/OvJournal.h"
#include "ui/OvAppPage.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class TOvJournalModel;

class TOvAppPageJournal : public TOvAppPage {
  Q_OBJECT
 public:
  // The views take new rows at most once per frame.
  static constexpr int kFlushIntervalMs = 16;

  explicit TOvAppPageJournal(QWidget* parent = nullptr);
  ~TOvAppPageJournal() override;

  bool JournalAutoScroll() const { return fGridAutoScroll; }
  void SetJournalAutoScroll(bool value);

  // The application object's journal event: termMsgs[0] is the caption, the rest the notes.
  void JournalAddEntry(TOvJournalType termType, const std::vector<std::string>& termMsgs);
  // Empties grid and list, clears the details, numbering back to 0, auto-scroll on.
  void JournalClear();
  // Shows entry `index` of the list in the details box and highlights its row; an index
  // outside the list clears the box and the highlight.
  void ShowEntryDetails(int index);
  // Hands the entries added since the last flush to the grid now (normally done by a timer at
  // most once per frame): fits the new rows' heights and scrolls when auto-scroll is on.
  void JournalFlush();

  // The entries (oldest first) with their numbers, the detail index and the grid's model.
  TOvJournalModel* Journal() const { return fJournal; }

  QTableView* uJournalGrid;
  QSplitter* AdvSplitter1;
  QPlainTextEdit* uJournalDetails;
  QCheckBox* uJournalScrollChk;
  QPushButton* uJournalClearBtn;

 protected:
  void DoFormCreate() override;
  void DoFormDestroy() override;

 private slots:
  void uJournalClearBtnClick();
  void uJournalGridClickCell(int row);
  void uJournalScrollChkClick(bool checked);

 private:
  void ScheduleFlush();
  void FitRowHeights(int first, int last);

  TOvJournalModel* fJournal;
  bool fGridAutoScroll = true;
  QTimer fFlushTimer;
  QElapsedTimer fSinceFlush;
};

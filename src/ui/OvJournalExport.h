#pragma once
// The journal written to a file, every entry with all its lines: as plain text (one block per
// entry: a head line, then each note indented) or as CSV (one record per entry with the entry
// number, date and time, type, caption and the notes as one multi-line cell). The file is
// written to a temporary file beside it and renamed, so a failed write leaves the old file.

#include <QString>
#include <functional>

#include "journal/OvJournal.h"

class TOvJournalModel;

enum class EOvJournalFormat { Text, Csv };

class TOvJournalExport {
 public:
  // The entries of `journal`, oldest first, for which `include` (if given) is true.
  using TFilter = std::function<bool(int entryIndex)>;

  // The format a file name asks for: CSV for a ".csv" name, text otherwise.
  static EOvJournalFormat FormatOf(const QString& fileName);
  // The whole file's text.
  static QString Text(const TOvJournalModel& journal, EOvJournalFormat format,
                      const TFilter& include = TFilter());
  // One entry as the text format writes it (also what "Copy Row with Details" copies).
  static QString EntryText(const TOvJournalEntry& entry, int id);
  // Writes the file; false with `error` set when it cannot.
  static bool Save(const TOvJournalModel& journal, const QString& fileName, QString& error,
                   const TFilter& include = TFilter());
};

/*
 * Turns the journal model's entries into one string and writes it as a file. Text walks the
 * entries oldest first, skips those the filter rejects, and adds either a CSV record or a text
 * block for each one. Save picks the format from the file's extension, encodes the result as UTF-8
 * and passes it to KvWriteFileAtomic.
 */
#include "ui/OvJournalExport.h"

#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "journal/OvJournalText.h"
#include "ui/OvJournalModel.h"
#include "util/KvCsv.h"
#include "util/KvFileIo.h"

namespace {

// In a file the date counts too: a journal may span midnight.
QString DateTimeText(std::chrono::system_clock::time_point time) {
  const qint64 ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // The timestamp is shown in local time, to the millisecond.
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QString CsvRecord(const TOvJournalEntry& entry, int id) {
  QStringList notes;
  for (const std::string& note : OvJournalNotes(entry)) notes << QString::fromStdString(note);
  // The cells are id, time, type, caption and notes, in the same order as the header row Text
  // writes. All of an entry's notes are joined by line breaks into the last cell.
  const std::vector<std::string> cells = {std::to_string(id),
                                          DateTimeText(entry.EntryTimestamp).toStdString(),
                                          OvJournalTypeString(entry.EntryType), entry.EntryCaption,
                                          notes.join(QLatin1Char('\n')).toStdString()};
  // Records end with CR LF, as the header row does.
  return QString::fromStdString(KvCsvJoin(cells)) + QStringLiteral("\r\n");
}

}  // namespace

EOvJournalFormat TOvJournalExport::FormatOf(const QString& fileName) {
  // The test ignores case, so "LOG.CSV" gives Csv. Any other name, including one with no
  // extension, gives Text.
  return fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? EOvJournalFormat::Csv
                                                                        : EOvJournalFormat::Text;
}

QString TOvJournalExport::EntryText(const TOvJournalEntry& entry, int id) {
  // The single multi-argument arg() call fills %2 to %4 in one pass. A caption that contains "%2"
  // is therefore inserted as it stands and is not substituted again.
  QString text = QStringLiteral("%1  %2  %3  %4\n")
                     .arg(id)
                     .arg(DateTimeText(entry.EntryTimestamp),
                          QLatin1String(OvJournalTypeString(entry.EntryType)),
                          QString::fromStdString(entry.EntryCaption));
  for (const std::string& note : OvJournalNotes(entry))
    text += QStringLiteral("    ") + QString::fromStdString(note) + QLatin1Char('\n');
  return text;
}

QString TOvJournalExport::Text(const TOvJournalModel& journal, EOvJournalFormat format,
                               const TFilter& include) {
  QString text;
  if (format == EOvJournalFormat::Csv) text = QStringLiteral("Entry,Time,Type,Data,Details\r\n");
  for (int i = 0; i < journal.EntryCount(); ++i) {
    // The filter receives the entry index (its position in the model, oldest first), not a view
    // row. An empty filter keeps every entry.
    if (include && !include(i)) continue;
    text += format == EOvJournalFormat::Csv ? CsvRecord(journal.Entry(i), journal.EntryId(i))
                                            : EntryText(journal.Entry(i), journal.EntryId(i));
  }
  return text;
}

bool TOvJournalExport::Save(const TOvJournalModel& journal, const QString& fileName, QString& error,
                            const TFilter& include) {
  const QByteArray bytes = Text(journal, FormatOf(fileName), include).toUtf8();
  std::string reason;
  if (KvWriteFileAtomic(fileName.toStdString(), std::string_view(bytes.constData(), bytes.size()),
                        reason)) {
    return true;
  }
  // `error` is written only on failure; after a successful save it keeps whatever the caller put
  // in it.
  error = QString::fromStdString(reason);
  return false;
}

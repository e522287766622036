/*
 * Opens, writes and closes the transceiver CSV log through one QFile, flushing after each line.
 * Each failure stores the file's own error text, which LastError then returns.
 */
#include "ui/OvXcvrLog.h"

QString TOvXcvrLog::ProposedName(const QDateTime& now) {
  // Two-digit month and day keep the names unambiguous and in time order when sorted.
  return QStringLiteral("OrvaneXcvr_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".csv");
}

bool TOvXcvrLog::Start(const QString& fileName) {
  // Closing first means a new Start never leaves the earlier file open, even when the new file
  // then fails to open.
  Stop();
  fFileName = fileName;
  fLastError.clear();
  fFile.setFileName(fileName);
  if (!fFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    fLastError = fFile.errorString();
    return false;
  }
  return true;
}

void TOvXcvrLog::Stop() {
  if (!fFile.isOpen()) return;
  fFile.flush();
  fFile.close();
}

bool TOvXcvrLog::WriteLine(const std::string& line) {
  if (!fFile.isOpen()) return false;
  std::string text = line;
  text += "\r\n";
  const qint64 written = fFile.write(text.data(), static_cast<qint64>(text.size()));
  if (written != static_cast<qint64>(text.size()) || !fFile.flush()) {
    fLastError = fFile.errorString();
    return false;
  }
  return true;
}

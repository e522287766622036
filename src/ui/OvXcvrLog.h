#pragma once
// The transceiver log: a CSV file chosen by the operator, one line per logged beacon report.
// Every line goes through to the file when it is written, so a crash loses no logged report;
// a file that cannot be created or written leaves logging off and says why.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <string>

class TOvXcvrLog {
 public:
  // "OrvaneXcvr_" + the local time as yyyymmdd_hhnnss + ".csv".
  static QString ProposedName(const QDateTime& now);

  // Creates (or replaces) the file and makes the log active. False, with the system's reason
  // in LastError, when the file cannot be created; the log is then inactive.
  bool Start(const QString& fileName);
  // Flushes and closes the file; the log is inactive.
  void Stop();
  // Writes one line (CR LF appended) and flushes it. False, with the reason in LastError, when
  // the line did not reach the file; the caller stops the log then.
  bool WriteLine(const std::string& line);

  bool Active() const { return fFile.isOpen(); }
  // The file of the last Start, kept after Stop.
  const QString& FileName() const { return fFileName; }
  const QString& LastError() const { return fLastError; }

 private:
  QFile fFile;
  QString fFileName;
  QString fLastError;
};

#pragma once
// The folder last used for each kind of file (transceiver logs, beacon settings, captures,
// saved journals), so that a file dialog opens where the operator worked last time for that
// kind of file. Kept for the run of the program.

#include <QString>

class QFileDialog;

class TOvRecentFolders {
 public:
  // The folder last used for `kind`, or `fallback` when none has been used yet (or it is gone).
  static QString Folder(const QString& kind, const QString& fallback);
  // Remembers the folder of `file` for `kind`.
  static void Remember(const QString& kind, const QString& file);
  // Makes `dialog` remember the folder of every file chosen in it for `kind`.
  static void Follow(QFileDialog* dialog, const QString& kind);
  // Points `dialog` at the folder for `kind` (where it is, when none is known); before opening.
  static void Enter(QFileDialog* dialog, const QString& kind);
  // Forgets every folder (for tests).
  static void Clear();
};

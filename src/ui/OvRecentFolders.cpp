/*
 * Keeps one process-wide map from a kind of file to the folder of the last file chosen for it.
 * Dialogs read the map before opening and write it when a file is selected.
 */
#include "ui/OvRecentFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>

namespace {

QHash<QString, QString>& Folders() {
  static QHash<QString, QString> folders;
  return folders;
}

}  // namespace

QString TOvRecentFolders::Folder(const QString& kind, const QString& fallback) {
  const QString folder = Folders().value(kind);
  // A kind that was never used falls back, and so does a folder that has since been removed.
  return !folder.isEmpty() && QDir(folder).exists() ? folder : fallback;
}

void TOvRecentFolders::Remember(const QString& kind, const QString& file) {
  if (file.isEmpty()) return;
  Folders().insert(kind, QFileInfo(file).absolutePath());
}

void TOvRecentFolders::Enter(QFileDialog* dialog, const QString& kind) {
  dialog->setDirectory(Folder(kind, dialog->directory().absolutePath()));
}

void TOvRecentFolders::Follow(QFileDialog* dialog, const QString& kind) {
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [kind](const QString& file) { Remember(kind, file); });
}

void TOvRecentFolders::Clear() {
  Folders().clear();
}

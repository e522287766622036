/*
 * Builds the message boxes and file dialogs that the settings page uses when no other set is
 * supplied. The question box returns true only for Yes. The file chooser returns one chosen path,
 * or an empty string when the operator cancels. Loading and saving share one remembered folder, so
 * each dialog opens where the last settings file was picked.
 */
#include "ui/OvSettingsDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/OvRecentFolders.h"

namespace {
// The key under which load and save share their remembered folder.
constexpr const char* kFolderKind = "BeaconSettings";
}

TOvSettingsDialogs OvSettingsStandardDialogs() {
  TOvSettingsDialogs dialogs;
  dialogs.Ask = [](QWidget* parent, const QString& text) {
    // No is the default button, so pressing Enter declines.
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  dialogs.ChooseFile = [](QWidget* parent, bool save) {
    QFileDialog dialog(parent, save ? QStringLiteral("Save Beacon Settings...")
                                    : QStringLiteral("Load Beacon Settings..."));
    dialog.setNameFilters(
        {QStringLiteral("Settings Files (*.beacon)"), QStringLiteral("All Files (*)")});
    // A name typed without an extension gets ".beacon" added.
    dialog.setDefaultSuffix(QStringLiteral("beacon"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name; loading accepts only a file that exists.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Loading and saving start where a settings file was chosen last.
    dialog.setDirectory(TOvRecentFolders::Folder(QLatin1String(kFolderKind), QDir::homePath()));
    // A cancel, or an accept with nothing selected, gives an empty string, which means no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString file = dialog.selectedFiles().first();
    TOvRecentFolders::Remember(QLatin1String(kFolderKind), file);
    return file;
  };
  return dialogs;
}

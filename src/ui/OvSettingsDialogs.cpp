#include "ui/OvSettingsDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

TOvSettingsDialogs OvSettingsStandardDialogs() {
  TOvSettingsDialogs dialogs;
  dialogs.Ask = [](QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  dialogs.ChooseFile = [](QWidget* parent, bool save) {
    QFileDialog dialog(parent, save ? QStringLiteral("Save Beacon Settings...")
                                    : QStringLiteral("Load Beacon Settings..."));
    dialog.setNameFilters(
        {QStringLiteral("Settings Files (*.beacon)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("beacon"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  return dialogs;
}

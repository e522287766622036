/*
 * Builds the Navigation dialog's form and fills it from settings. On OK it checks the input and
 * output texts with the endpoint parsers, and a malformed text keeps the dialog open with the
 * reason. OvNavDialogRun opens the dialog without blocking, showing the input and output in use in
 * this run. When it is accepted, the settings are stored, the command-line overrides are cleared
 * and navigation is applied again.
 */
#include "ui/OvNavDialog.h"
#include "ui/OvWidgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/OvApp.h"
#include "nav/OvNavEndpoint.h"

namespace {

// Sets up all three lever-arm spin boxes the same way: metres within ±1000, two decimals and steps
// of 0.1. It returns the edit so it can go straight into addRow.
QDoubleSpinBox* LeverEdit(QDoubleSpinBox* edit) {
  edit->setRange(-1000, 1000);
  edit->setDecimals(2);
  edit->setSingleStep(0.1);
  edit->setSuffix(QStringLiteral(" m"));
  return edit;
}

}  // namespace

TOvNavDialog::TOvNavDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OvNavDialog"));
  setWindowTitle(QStringLiteral("Navigation"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  layout->addLayout(form);
  OV_NEW(uNavInputEdt, QLineEdit, this);
  uNavInputEdt->setPlaceholderText(
      QStringLiteral("gpsd[:host[:port]], udp:PORT or /dev/ttyUSB0[:baud]"));
  uNavInputEdt->setToolTip(
      QStringLiteral("Where the vessel's GNSS position (GGA or RMC) and "
                     "true heading (HDT or THS) come from; empty: none"));
  form->addRow(QStringLiteral("Input"), uNavInputEdt);
  OV_NEW(uNavOutputEdt, QLineEdit, this);
  uNavOutputEdt->setPlaceholderText(QStringLiteral("udp:HOST:PORT or /dev/ttyUSB1[:baud]"));
  uNavOutputEdt->setToolTip(QStringLiteral(
      "Where the fixes go: PSIMSSB to the port, each beacon's GGA to the port plus its number"));
  form->addRow(QStringLiteral("Output"), uNavOutputEdt);
  form->addRow(QStringLiteral("Transceiver forward of antenna"),
               LeverEdit(OV_NEW(uNavLeverForwardEdt, QDoubleSpinBox, this)));
  form->addRow(QStringLiteral("Transceiver starboard of antenna"),
               LeverEdit(OV_NEW(uNavLeverStarboardEdt, QDoubleSpinBox, this)));
  form->addRow(QStringLiteral("Transceiver below antenna"),
               LeverEdit(OV_NEW(uNavLeverDownEdt, QDoubleSpinBox, this)));
  OV_NEW(uNavHeadingAhrsChk, QCheckBox,
         QStringLiteral("Use the beacon's AHRS yaw when no heading arrives"), this);
  form->addRow(QString(), uNavHeadingAhrsChk);
  OV_NEW(uNavErrorLbl, QLabel, this);
  uNavErrorLbl->setStyleSheet(QStringLiteral("color: #B00000"));
  // Hidden until an OK fails, and accept() fills and shows it then.
  uNavErrorLbl->hide();
  layout->addWidget(uNavErrorLbl);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("uNavButtons"));
  layout->addWidget(buttons);
  // Routes OK through the overridden accept(), which checks the values before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &TOvNavDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TOvNavDialog::reject);
}

void TOvNavDialog::SetValues(const TOvNavSettings& values) {
  uNavInputEdt->setText(QString::fromStdString(values.Input));
  uNavOutputEdt->setText(QString::fromStdString(values.Output));
  uNavLeverForwardEdt->setValue(values.LeverArm.Forward);
  uNavLeverStarboardEdt->setValue(values.LeverArm.Starboard);
  uNavLeverDownEdt->setValue(values.LeverArm.Down);
  uNavHeadingAhrsChk->setChecked(values.HeadingAhrs);
}

bool TOvNavDialog::Values(TOvNavSettings& values, QString& error) const {
  TOvNavSettings v;
  // Trimming keeps surrounding spaces out of both the parse and the stored setting.
  v.Input = uNavInputEdt->text().trimmed().toStdString();
  v.Output = uNavOutputEdt->text().trimmed().toStdString();
  v.LeverArm = {uNavLeverForwardEdt->value(), uNavLeverStarboardEdt->value(),
                uNavLeverDownEdt->value()};
  v.HeadingAhrs = uNavHeadingAhrsChk->isChecked();
  // One endpoint serves both parses, and only whether they succeed is kept. The input is checked
  // first, so when both are malformed only the input's reason is given.
  TOvNavEndpoint endpoint;
  std::string reason;
  if (!TOvNavEndpoint::ParseInput(v.Input, endpoint, reason)) {
    error = QStringLiteral("Input: %1.").arg(QString::fromStdString(reason));
    return false;
  }
  if (!TOvNavEndpoint::ParseOutput(v.Output, endpoint, reason)) {
    error = QStringLiteral("Output: %1.").arg(QString::fromStdString(reason));
    return false;
  }
  // The caller's values change only when both texts parse.
  values = v;
  return true;
}

void TOvNavDialog::accept() {
  TOvNavSettings values;
  QString error;
  // On failure the dialog stays open and only the error shows; a later OK that passes closes it
  // without hiding the label.
  if (!Values(values, error)) {
    uNavErrorLbl->setText(error);
    uNavErrorLbl->show();
    return;
  }
  QDialog::accept();
}

void OvNavDialogRun(QWidget* parent) {
  // With no application object, no dialog is shown.
  if (OvApp == nullptr) return;
  TOvSettings* settings = OvApp->Settings();
  auto* dialog = new TOvNavDialog(parent);
  // Deleted when closed, which happens only after the accepted handler below has run with its
  // pointer.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  TOvNavSettings now = settings->Navigation();
  // Input and output come from what this run uses, which may be a command-line override rather
  // than the stored navigation settings.
  now.Input = settings->NavInputNow();
  now.Output = settings->NavOutputNow();
  dialog->SetValues(now);
  // Not modal through exec(): the receive path keeps running while the dialog is open.
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog] {
    if (OvApp == nullptr) return;
    TOvNavSettings values;
    QString error;
    // The values are read again, since accept() kept no copy; they pass the same check accept()
    // already passed.
    if (!dialog->Values(values, error)) return;
    TOvSettings* s = OvApp->Settings();
    s->SetNavigation(values);
    // Clearing after storing makes the apply below use the stored input and output in place of any
    // given on the command line.
    s->ClearNavOverrides();
    OvApp->NavigationApply();
  });
  // Shows the dialog window-modal and returns at once.
  dialog->open();
}

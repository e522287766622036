/*
 * Shows the beacon, the transceiver log's state and the recorder's state in the window's status
 * bar through three labels. `Show` refreshes all three at once from a state value the caller
 * assembles. The beacon label sits on the left and hides when it has no text; the log and record
 * labels stay on the right.
 */
#include "ui/OvMainStatus.h"

#include <QLabel>

namespace {

// Made without a parent; `addWidget` and `addPermanentWidget` give it the status bar as parent.
QLabel* NewLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(QLatin1String(name));
  label->setContentsMargins(4, 0, 4, 0);
  return label;
}

}  // namespace

TOvMainStatus::TOvMainStatus(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("uStatusBar"));
  setSizeGripEnabled(true);
  uStatusBeaconLbl = NewLabel("uStatusBeaconLbl");
  uStatusLogLbl = NewLabel("uStatusLogLbl");
  uStatusRecordLbl = NewLabel("uStatusRecordLbl");
  addWidget(uStatusBeaconLbl);
  addPermanentWidget(uStatusLogLbl);
  addPermanentWidget(uStatusRecordLbl);
  // Shows the default state, so the labels have text from the start.
  Show(TOvMainStatusState());
}

// Returns an empty string without a valid beacon, which makes `Show` hide the label. With beacon
// id 12 and version 1.4.7, the text is "Beacon 12, firmware v1.4.7".
QString TOvMainStatus::BeaconText(const TOvMainStatusState& state) {
  if (!state.BeaconValid) return QString();
  // The firmware the beacon runs: the application, or the bootloader when that is active.
  const TOvCmdInfoFirmware& firmware = state.Info.Section == 0 ? state.Info.Boot : state.Info.App;
  return QStringLiteral("Beacon %1, firmware v%2.%3.%4")
      .arg(state.BeaconId)
      .arg(firmware.Version.Major)
      .arg(firmware.Version.Minor)
      .arg(firmware.Version.Build);
}

void TOvMainStatus::Show(const TOvMainStatusState& state) {
  const QString beacon = BeaconText(state);
  uStatusBeaconLbl->setText(beacon);
  uStatusBeaconLbl->setVisible(!beacon.isEmpty());
  uStatusLogLbl->setText(state.Logging ? QStringLiteral("Xcvr log: on")
                                       : QStringLiteral("Xcvr log: off"));
  uStatusRecordLbl->setText(state.Recording ? QStringLiteral("Recording")
                                            : QStringLiteral("Not recording"));
}

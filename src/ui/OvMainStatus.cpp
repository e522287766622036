#include "ui/OvMainStatus.h"

#include <QLabel>

namespace {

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
  uStatusLinkLbl = NewLabel("uStatusLinkLbl");
  uStatusBeaconLbl = NewLabel("uStatusBeaconLbl");
  uStatusLogLbl = NewLabel("uStatusLogLbl");
  uStatusRecordLbl = NewLabel("uStatusRecordLbl");
  addWidget(uStatusLinkLbl);
  addWidget(uStatusBeaconLbl);
  addPermanentWidget(uStatusLogLbl);
  addPermanentWidget(uStatusRecordLbl);
  Show(TOvMainStatusState());
}

QString TOvMainStatus::LinkText(const TOvMainStatusState& state) {
  const QString port = state.Port.isEmpty() ? QStringLiteral("No port") : state.Port;
  const char* link = state.Link == TOvLinkState::Open           ? "open"
                     : state.Link == TOvLinkState::Reconnecting ? "waiting to reconnect"
                                                                : "closed";
  return QStringLiteral("%1 @ %2: %3").arg(port).arg(state.Baud).arg(QLatin1String(link));
}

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
  uStatusLinkLbl->setText(LinkText(state));
  const QString beacon = BeaconText(state);
  uStatusBeaconLbl->setText(beacon);
  uStatusBeaconLbl->setVisible(!beacon.isEmpty());
  uStatusLogLbl->setText(state.Logging ? QStringLiteral("Xcvr log: on")
                                       : QStringLiteral("Xcvr log: off"));
  uStatusRecordLbl->setText(state.Recording ? QStringLiteral("Recording")
                                            : QStringLiteral("Not recording"));
}

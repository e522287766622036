#pragma once
// The main window's status bar: the link (port, baud rate and whether it is open, closed or
// waiting to reconnect), the beacon's identifier and firmware once read, and whether the
// transceiver log and a recording are running.

#include <QStatusBar>
#include <QString>
#include <cstdint>

#include "messages/OvCmdInfo.h"

class QLabel;

enum class TOvLinkState { Closed, Open, Reconnecting };

struct TOvMainStatusState {
  QString Port;
  uint32_t Baud = 0;
  TOvLinkState Link = TOvLinkState::Closed;
  bool BeaconValid = false;  // identity and settings read
  int BeaconId = 0;
  TOvCmdInfo Info;
  bool Logging = false;
  bool Recording = false;
};

class TOvMainStatus : public QStatusBar {
  Q_OBJECT
 public:
  explicit TOvMainStatus(QWidget* parent = nullptr);

  void Show(const TOvMainStatusState& state);

  // "SIM @ 9600: open", "/dev/ttyUSB0 @ 115200: waiting to reconnect", "No port: closed".
  static QString LinkText(const TOvMainStatusState& state);
  // "Beacon 3, firmware v1.4.12" once the beacon has been read, else empty.
  static QString BeaconText(const TOvMainStatusState& state);

  // Labels, named as their objectName.
  QLabel* uStatusLinkLbl;
  QLabel* uStatusBeaconLbl;
  QLabel* uStatusLogLbl;
  QLabel* uStatusRecordLbl;
};

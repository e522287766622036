#pragma once
// The main window's status bar: after the link's state (the window's own label, put first),
// the beacon's identifier and firmware once read, and whether the transceiver log and a
// recording are running.

#include <QStatusBar>
#include <QString>

#include "messages/OvCmdInfo.h"

class QLabel;

struct TOvMainStatusState {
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

  // "Beacon 3, firmware v1.4.12" once the beacon has been read, else empty.
  static QString BeaconText(const TOvMainStatusState& state);

  // Labels, named as their objectName.
  QLabel* uStatusBeaconLbl = nullptr;
  QLabel* uStatusLogLbl = nullptr;
  QLabel* uStatusRecordLbl = nullptr;
};

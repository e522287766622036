#pragma once
// The "Status" page: the live status reports of the connected beacon — environment, attitude,
// magnetometer calibration state, accelerometer limits, raw and compensated sensor data — in
// six groups that follow the field groups of the latest report, with strip charts of depth,
// temperature and attitude, the AHRS and pressure calibration commands, and a manual status
// request.
//
// The page never polls: it shows whatever report arrives. The strip charts keep
// AttitudeHistory samples per series (the tool setting, read at every reset and sample); a
// chart that is not on screen catches up when it is shown.

#include <QString>
#include <array>

#include "messages/OvCmdCal.h"
#include "protocol/OvCmdDefs.h"
#include "ui/OvAppPage.h"

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TOvStatusValueEdit;
class TOvStripChart;
class TOvCmdMsgRxStatus;

class TOvAppPageStatus : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageStatus(QWidget* parent = nullptr);

  using TVectorEdits = std::array<TOvStatusValueEdit*, 3>;

  // Shows the groups of `fields`, stacked in their fixed order; nothing when the set is the
  // one shown.
  void SetStatusFields(TOvCmdStatusFields fields);
  TOvCmdStatusFields StatusFields() const { return fStatusFields; }
  // How many times the groups have been laid out anew.
  int LayoutCount() const { return fLayoutCount; }

  void AttitudeChartReset();
  void EnvChartReset();
  void AttitudeChartAdd(float yaw, float pitch, float roll);
  void EnvChartAdd(float depth, float temperature);
  void ChartsClear();
  // The history length of the charts (the tool setting AttitudeHistory).
  static int History();

  // The STATUS_STATE handler.
  void HandleStatus(const TOvCmdMsgRxStatus& msg);

  // Controls, in the order of the groups.
  QScrollArea* uStatusScroll = nullptr;
  std::array<QGroupBox*, 6> uGroups{};  // indexed by EOvCmdStatusField
  TOvStatusValueEdit* uEnvSupplyEdt = nullptr;
  TOvStatusValueEdit* uEnvTempEdt = nullptr;
  TOvStatusValueEdit* uEnvPresEdt = nullptr;
  TOvStatusValueEdit* uEnvDepthEdt = nullptr;
  TOvStatusValueEdit* uEnvVosEdt = nullptr;
  TOvStripChart* uEnvDepthChart = nullptr;
  TOvStripChart* uEnvTempChart = nullptr;
  QPushButton* uEnvPresResetBtn = nullptr;
  QPushButton* uEnvPresZeroBtn = nullptr;
  TOvStatusValueEdit* uAttYawEdt = nullptr;
  TOvStatusValueEdit* uAttPitchEdt = nullptr;
  TOvStatusValueEdit* uAttRollEdt = nullptr;
  TOvStripChart* uAttitudeChart = nullptr;
  QCheckBox* uMagCalValidChk = nullptr;
  TOvStatusValueEdit* uMagCalBufEdt = nullptr;
  QProgressBar* uMagCalBufBar = nullptr;
  TOvStatusValueEdit* uMagCalAgeEdt = nullptr;
  TOvStatusValueEdit* uMagCalFitEdt = nullptr;
  QProgressBar* uMagCalFitBar = nullptr;
  QPushButton* uMagCalCalcBtn = nullptr;
  QPushButton* uMagCalResetBtn = nullptr;
  TVectorEdits uAccLimMinEdt{};
  TVectorEdits uAccLimMaxEdt{};
  QPushButton* uAccCalBtn = nullptr;
  QPushButton* uAccResetBtn = nullptr;
  TVectorEdits uAccRawEdt{};
  TVectorEdits uMagRawEdt{};
  TVectorEdits uGyroRawEdt{};
  TVectorEdits uAccCompEdt{};
  TVectorEdits uMagCompEdt{};
  TVectorEdits uGyroCompEdt{};
  QPushButton* uUpdateBtn = nullptr;

 public slots:
  void uUpdateBtnClick();

 protected:
  void DoFormCreate() override;
  void DoFormUpdate() override;
  void RegisterNotifications() override;

 private:
  void BuildEnvironment();
  void BuildAttitude();
  void BuildMagCal();
  void BuildAccCal();
  void BuildSensors(int group, const QString& caption, TVectorEdits& acc, TVectorEdits& mag,
                    TVectorEdits& gyro, int decimals);
  // Gives a calibration button its hint; a click sends the action (see SendCalAction).
  QPushButton* CalButton(QPushButton* button, const QString& hint, EOvCmdCalAction action,
                         bool store);
  // A calibration action, followed when `store` by SETTINGS_SAVE, SYS_INFO and SETTINGS_GET.
  void SendCalAction(EOvCmdCalAction action, bool store);
  void HandleBeaconSettings(TKvAppNotification& notification);
  // The scrolling rules of the charts.
  void SetScrollLimits(TOvStripChart* chart, bool valueFixed);

  TOvCmdStatusFields fStatusFields;
  int fLayoutCount = 0;
};

/*
 * Builds and drives the status page: six hidden group boxes in a scrolling column, each holding
 * value fields, percentage bars or strip charts for one kind of status data. Each STATUS_STATE
 * message sets which groups are visible from its own output flags, then fills only those groups
 * and adds samples to the depth, temperature and attitude charts. A beacon-settings notification
 * reapplies the settings' status fields and enables the Update button only in manual status mode.
 * Calibration buttons send their action and, when marked to store, follow it with a settings save,
 * a system-information request and a settings read. All three charts take their history length
 * from the application settings, and a double-click on any of them clears all three.
 */
#include "ui/OvAppPageStatus.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "core/OvSettings.h"
#include "messages/OvCmdStatus.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvStatusValueEdit.h"
#include "ui/OvStripChart.h"
#include "ui/OvWidgets.h"
#include "util/KvMath.h"

namespace {

// Minimum heights of the two environment charts and of the attitude chart.
constexpr int kEnvChartHeight = 220;
constexpr int kAttitudeChartHeight = 220;
// Minimum width of each value field, applied by Field.
constexpr int kFieldWidth = 110;

// Index i of both tables is status field value i: uGroups is indexed by STATUS_FIELD_* values and
// SetStatusFields casts i to EOvCmdStatusField, so the captions and names must stay in the enum's
// order.
const char* const kGroupCaptions[6] = {"Envrionment",
                                       "Attitude",
                                       "Magnetometer Calibration Status",
                                       "Accelerometer Calibration Limits",
                                       "Raw Sensor Data",
                                       "Compensated Sensor Data"};
const char* const kGroupNames[6] = {"uEnvGrp",    "uAttitudeGrp", "uMagCalGrp",
                                    "uAccCalGrp", "uRawGrp",      "uCompGrp"};
// Prefixes shown in the X, Y and Z fields of each vector row.
const char* const kAxisPrefixes[3] = {"X ", "Y ", "Z "};

// A value field as every field of the page is: a readable width, focus only by a click.
TOvStatusValueEdit* Field(TOvStatusValueEdit* edit) {
  // ClickFocus keeps keyboard tabbing from landing on the fields while a click still focuses one.
  edit->setMinimumWidth(kFieldWidth);
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

// A percentage bar, empty until the first report.
QProgressBar* PercentBar(QProgressBar* bar) {
  // The 0 to 100 range matches the percentages SetBar passes on.
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

void SetBar(QProgressBar* bar, int percent) {
  // Clamping keeps an out-of-range report inside the bar's range: 130 shows as 100, -5 as 0.
  bar->setValue(std::clamp(percent, 0, 100));
}

// edits[0], [1] and [2] are the X, Y and Z fields, in the order AddVectorRow made them.
void SetVector(const TOvAppPageStatus::TVectorEdits& edits, double x, double y, double z) {
  edits[0]->SetValue(x);
  edits[1]->SetValue(y);
  edits[2]->SetValue(z);
}

// Converts each component of a TCartesian of any type to double for the edits.
template <class T>
void SetVector(const TOvAppPageStatus::TVectorEdits& edits, const TCartesian<T>& v) {
  SetVector(edits, static_cast<double>(v.X), static_cast<double>(v.Y), static_cast<double>(v.Z));
}

// A row "caption: X … Y … Z …" of a grid.
void AddVectorRow(QWidget* parent, QGridLayout* grid, int row, const QString& caption,
                  const QString& name, int decimals, TOvAppPageStatus::TVectorEdits& edits) {
  // Each axis field is named name + axis + "Edt": "uAccLimMin" gives uAccLimMinXEdt,
  // uAccLimMinYEdt and uAccLimMinZEdt, placed in columns 1 to 3 of `row`; `edits` is filled in
  // place for the caller's member.
  grid->addWidget(new QLabel(caption, parent), row, 0);
  const char* axes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    edits[static_cast<size_t>(i)] = Field(OvNamed(
        new TOvStatusValueEdit(decimals, QLatin1String(kAxisPrefixes[i]), QString(), parent),
        (name + QLatin1String(axes[i]) + "Edt").toLatin1().constData()));
    grid->addWidget(edits[static_cast<size_t>(i)], row, i + 1);
  }
}

// Both environment charts start at -5 to 5 with ValueAutoMax set and two decimals; only the depth
// chart passes reverse = true.
TOvStripChartDef EnvChartDef(const QString& name, const QString& series, QColor color,
                             const QString& title, bool reverse) {
  TOvStripChartDef def;
  def.Name = name;
  def.Series = {{series, color}};
  def.ValueTitle = title;
  def.ValueFormat = QStringLiteral("%.2f");
  def.ValueMin = -5;
  def.ValueMax = 5;
  def.ValueAutoMax = true;
  def.ValueReverse = reverse;
  return def;
}

}  // namespace

TOvAppPageStatus::TOvAppPageStatus(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageStatus"));
  setWindowTitle(QStringLiteral("Status"));

  auto* content = new QWidget();
  content->setObjectName(QStringLiteral("uStatusContent"));
  auto* stack = new QVBoxLayout(content);
  // Every group starts hidden and is added in index order before its contents are built; the
  // stretch below them pushes the visible groups to the top.
  for (int i = 0; i < 6; ++i) {
    uGroups[static_cast<size_t>(i)] = new QGroupBox(QString::fromUtf8(kGroupCaptions[i]), content);
    uGroups[static_cast<size_t>(i)]->setObjectName(QLatin1String(kGroupNames[i]));
    uGroups[static_cast<size_t>(i)]->hide();
    stack->addWidget(uGroups[static_cast<size_t>(i)]);
  }
  stack->addStretch(1);
  // Each Build call takes its group box from uGroups, so the loop above must run first.
  BuildEnvironment();
  BuildAttitude();
  BuildMagCal();
  BuildAccCal();
  // The raw and compensated sensor groups share BuildSensors with one decimal; their field names
  // come out as uAccRawXEdt, uMagCompYEdt and so on.
  BuildSensors(STATUS_FIELD_SENSOR_RAW, QStringLiteral("Raw"), uAccRawEdt, uMagRawEdt, uGyroRawEdt,
               1);
  BuildSensors(STATUS_FIELD_SENSOR_COMP, QStringLiteral("Comp"), uAccCompEdt, uMagCompEdt,
               uGyroCompEdt, 1);

  // Only the groups scroll: widgetResizable makes the content follow the viewport width, and the
  // horizontal scroll bar is turned off.
  OV_NEW(uStatusScroll, QScrollArea, this);
  uStatusScroll->setWidgetResizable(true);
  uStatusScroll->setWidget(content);
  uStatusScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // The Update button sits below the scroll area, outside it, so scrolling does not move it.
  OV_NEW(uUpdateBtn, QPushButton, QStringLiteral("Update"), this);
  connect(uUpdateBtn, &QPushButton::clicked, this, &TOvAppPageStatus::uUpdateBtnClick);
  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  bar->addWidget(uUpdateBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(uStatusScroll, 1);
  layout->addLayout(bar);
}

QPushButton* TOvAppPageStatus::CalButton(QPushButton* button, const QString& hint,
                                         EOvCmdCalAction action, bool store) {
  // Captures action and store by value, so each button sends its own pair; the button is returned,
  // though the callers here discard it.
  return OvOnClick(button, hint, this, [this, action, store] { SendCalAction(action, store); });
}

void TOvAppPageStatus::BuildEnvironment() {
  QGroupBox* group = uGroups[STATUS_FIELD_ENVIRONMENT];
  auto* grid = new QGridLayout();
  struct TRow {
    const char* Caption;
    int Decimals;
    const char* Suffix;
    const char* Name;  // the member's name, which is also the control's object name
    TOvStatusValueEdit* TOvAppPageStatus::*Edit;
  };
// The macro turns one member name into both the object-name string and the pointer to member, so
// each field's object name equals its member name.
#define OV_STATUS_EDIT(member) #member, &TOvAppPageStatus::member
  static const TRow rows[] = {
      {"Supply Voltage", 2, " V", OV_STATUS_EDIT(uEnvSupplyEdt)},
      {"Temperature", 1, " °C", OV_STATUS_EDIT(uEnvTempEdt)},
      {"Pressure", 3, " Bar", OV_STATUS_EDIT(uEnvPresEdt)},
      {"Depth", 1, " m", OV_STATUS_EDIT(uEnvDepthEdt)},
      {"Velocity Of Sound", 1, " m/s", OV_STATUS_EDIT(uEnvVosEdt)},
  };
#undef OV_STATUS_EDIT
  int row = 0;
  for (const TRow& r : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.Caption), group), row, 0);
    // Placing the edit and then incrementing row keeps each edit on its caption's row; the buttons
    // take the next row and the stretch the one after.
    this->*r.Edit = Field(OvNamed(
        new TOvStatusValueEdit(r.Decimals, QString(), QString::fromUtf8(r.Suffix), group), r.Name));
    grid->addWidget(this->*r.Edit, row++, 1);
  }
  // Both pressure actions pass store = true, so SendCalAction follows each with a settings save
  // and a settings read.
  CalButton(OV_NEW(uEnvPresResetBtn, QPushButton, QStringLiteral("Reset Pressure")),
            QStringLiteral("Resets any zeroing applied to the depth reading, so 0m is at a "
                           "nominal 1bar atemospheric pressure."),
            CAL_PRES_OFFSET_RESET, true);
  CalButton(OV_NEW(uEnvPresZeroBtn, QPushButton, QStringLiteral("Zero Pressure")),
            QStringLiteral("Zeroes the depth reading to the current environmental pressure."),
            CAL_PRES_OFFSET_CALC, true);
  grid->addWidget(OvWidgetRow({uEnvPresResetBtn, uEnvPresZeroBtn}), row++, 0, 1, 2);
  grid->setRowStretch(row, 1);

  uEnvDepthChart =
      new TOvStripChart(EnvChartDef(QStringLiteral("uEnvDepthChart"), QStringLiteral("Depth"),
                                    Qt::red, QStringLiteral("Depth (metres)"), true),
                        group);
  uEnvTempChart =
      new TOvStripChart(EnvChartDef(QStringLiteral("uEnvTempChart"), QStringLiteral("Temp"),
                                    Qt::darkGreen, QString::fromUtf8("Temperature (°C)"), false),
                        group);
  // The field grid sits left of the two charts, which share the remaining width equally.
  auto* layout = new QHBoxLayout(group);
  layout->addLayout(grid);
  for (TOvStripChart* chart : {uEnvDepthChart, uEnvTempChart}) {
    chart->setMinimumHeight(kEnvChartHeight);
    layout->addWidget(chart, 1);
  }
}

void TOvAppPageStatus::BuildAttitude() {
  QGroupBox* group = uGroups[STATUS_FIELD_ATTITUDE];
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("Attitude"), group));
  // Unit and angle name are in each suffix, so the row needs no caption per field.
  Field(OV_NEW(uAttYawEdt, TOvStatusValueEdit, 1, QString(), QString::fromUtf8(" ° Yaw"), group));
  Field(
      OV_NEW(uAttPitchEdt, TOvStatusValueEdit, 1, QString(), QString::fromUtf8(" ° Pitch"), group));
  Field(OV_NEW(uAttRollEdt, TOvStatusValueEdit, 1, QString(), QString::fromUtf8(" ° Roll"), group));
  for (QWidget* w : {uAttYawEdt, uAttPitchEdt, uAttRollEdt}) row->addWidget(w);
  row->addStretch(1);

  TOvStripChartDef def;
  def.Name = QStringLiteral("uAttitudeChart");
  // The series order Yaw, Pitch, Roll must match the order AttitudeChartAdd passes its values in.
  def.Series = {{QStringLiteral("Yaw"), Qt::red},
                {QStringLiteral("Pitch"), Qt::darkGreen},
                {QStringLiteral("Roll"), Qt::blue}};
  def.ValueTitle = QStringLiteral("Angle (Degrees)");
  def.ValueFormat = QStringLiteral("%.0f");
  // This -180 to 180 range matches the bounds SetScrollLimits allows on the attitude chart's value
  // axis.
  def.ValueMin = -180;
  def.ValueMax = 180;
  def.TimeFromOne = true;
  uAttitudeChart = new TOvStripChart(def, group);
  uAttitudeChart->setMinimumHeight(kAttitudeChartHeight);

  auto* layout = new QVBoxLayout(group);
  layout->addLayout(row);
  layout->addWidget(uAttitudeChart, 1);
}

void TOvAppPageStatus::BuildMagCal() {
  QGroupBox* group = uGroups[STATUS_FIELD_MAG_CAL];
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("Calibration State"), group), 0, 0);
  OV_NEW(uMagCalValidChk, QCheckBox, QStringLiteral("Valid"), group);
  // Shows the beacon's state only: the operator cannot change it.
  uMagCalValidChk->setAttribute(Qt::WA_TransparentForMouseEvents);
  uMagCalValidChk->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(uMagCalValidChk, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Buffer Level"), group), 1, 0);
  // Buffer level and fit each show as a number and as a bar given the same value.
  Field(OV_NEW(uMagCalBufEdt, TOvStatusValueEdit, 0, QString(), QStringLiteral(" %"), group));
  PercentBar(OV_NEW(uMagCalBufBar, QProgressBar, group));
  grid->addWidget(uMagCalBufEdt, 1, 1);
  grid->addWidget(uMagCalBufBar, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Calibration Age"), group), 2, 0);
  Field(OV_NEW(uMagCalAgeEdt, TOvStatusValueEdit, 0, QString(), QStringLiteral(" seconds"), group));
  grid->addWidget(uMagCalAgeEdt, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Calibration Fit (Quality)"), group), 3, 0);
  Field(OV_NEW(uMagCalFitEdt, TOvStatusValueEdit, 0, QString(), QStringLiteral(" %"), group));
  PercentBar(OV_NEW(uMagCalFitBar, QProgressBar, group));
  grid->addWidget(uMagCalFitEdt, 3, 1);
  grid->addWidget(uMagCalFitBar, 3, 2);

  // Calculate stores its result; resetting the buffer does not.
  CalButton(OV_NEW(uMagCalCalcBtn, QPushButton, QStringLiteral("Calcualte")),
            QStringLiteral(
                "Calculates Magnetometer calibrations values from the current buffer contents."),
            CAL_MAG_CALC, true);
  CalButton(OV_NEW(uMagCalResetBtn, QPushButton, QStringLiteral("Reset Buffer")),
            QStringLiteral("Clears the Magnetometer dyanmic calibration buffer contents."),
            CAL_MAG_RESET, false);
  grid->addWidget(OvWidgetRow({uMagCalCalcBtn, uMagCalResetBtn}), 4, 0, 1, 3);
  grid->setColumnStretch(3, 1);
}

void TOvAppPageStatus::BuildAccCal() {
  QGroupBox* group = uGroups[STATUS_FIELD_ACC_CAL];
  auto* grid = new QGridLayout(group);
  // The limits show whole numbers (0 decimals) and are named uAccLimMin… and uAccLimMax….
  AddVectorRow(group, grid, 0, QStringLiteral("Min (For -1G)"), QStringLiteral("uAccLimMin"), 0,
               uAccLimMinEdt);
  AddVectorRow(group, grid, 1, QStringLiteral("Max (For +1G)"), QStringLiteral("uAccLimMax"), 0,
               uAccLimMaxEdt);
  CalButton(OV_NEW(uAccCalBtn, QPushButton, QStringLiteral("Calcualte")),
            QStringLiteral(
                "Calculates Accelerometer calibration values from the current Min/Max limits."),
            CAL_ACC_CALC, true);
  CalButton(OV_NEW(uAccResetBtn, QPushButton, QStringLiteral("Reset Limits")),
            QStringLiteral("Clears the Accelerometer Min/Max limits back to zero."), CAL_ACC_RESET,
            false);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(uAccCalBtn);
  buttons->addWidget(uAccResetBtn);
  buttons->addStretch(1);
  // Column 4 stretches so the three axis columns keep their width.
  grid->addLayout(buttons, 2, 0, 1, 4);
  grid->setColumnStretch(4, 1);
}

void TOvAppPageStatus::BuildSensors(int group, const QString& caption, TVectorEdits& acc,
                                    TVectorEdits& mag, TVectorEdits& gyro, int decimals) {
  // `group` is a STATUS_FIELD_* value used directly as the uGroups index.
  QGroupBox* box = uGroups[static_cast<size_t>(group)];
  auto* grid = new QGridLayout(box);
  AddVectorRow(box, grid, 0, QStringLiteral("Accelerometer"), "uAcc" + caption, decimals, acc);
  AddVectorRow(box, grid, 1, QStringLiteral("Magnetometer"), "uMag" + caption, decimals, mag);
  AddVectorRow(box, grid, 2, QStringLiteral("Rate-Gyroscope"), "uGyro" + caption, decimals, gyro);
  grid->setColumnStretch(4, 1);
}

// ---- life cycle ----

void TOvAppPageStatus::DoFormCreate() {
  // Runs once the constructor has built the charts: registers the status handler, sets scroll
  // limits, wires double-clicks and empties the charts to the current history length.
  TOvAppPage::DoFormCreate();
  On(EOvCmdId::STATUS_STATE, &TOvAppPageStatus::HandleStatus);
  SetScrollLimits(uAttitudeChart, false);
  SetScrollLimits(uEnvDepthChart, true);
  SetScrollLimits(uEnvTempChart, true);
  for (TOvStripChart* chart : {uAttitudeChart, uEnvDepthChart, uEnvTempChart})
    connect(chart, &TOvStripChart::DoubleClicked, this, &TOvAppPageStatus::ChartsClear);
  AttitudeChartReset();
  EnvChartReset();
  // Emptying fStatusFields before asking for environment and attitude makes the sets differ, so
  // SetStatusFields cannot return early and those two groups are actually shown.
  fStatusFields = TOvCmdStatusFields();
  SetStatusFields({STATUS_FIELD_ENVIRONMENT, STATUS_FIELD_ATTITUDE});
}

void TOvAppPageStatus::DoFormUpdate() {
  // Enabled only when the settings' StatusMode is STATUS_MODE_MANUAL; with no application object
  // the button stays enabled.
  uUpdateBtn->setEnabled(!OvApp || OvApp->BeaconSettings().StatusMode == STATUS_MODE_MANUAL);
}

void TOvAppPageStatus::RegisterNotifications() {
  TOvAppPage::RegisterNotifications();
  RegisterNotify(OV_NOTIFY_BEACON_SETTINGS, &TOvAppPageStatus::HandleBeaconSettings);
}

void TOvAppPageStatus::HandleBeaconSettings(TKvAppNotification& notification) {
  // Only a beacon-settings notification goes further.
  if (notification.Code != OV_NOTIFY_BEACON_SETTINGS) return;
  // The configured status fields choose the visible groups until the next status message, whose
  // own flags then take over.
  if (OvApp) SetStatusFields(OvApp->BeaconSettings().StatusFields);
  FormUpdate();
}

// ---- groups ----

void TOvAppPageStatus::SetStatusFields(TOvCmdStatusFields fields) {
  // An unchanged set returns before touching visibility or fLayoutCount, so fLayoutCount counts
  // only real changes: two reports with the same flags raise it once.
  if (fields == fStatusFields) return;
  // The groups sit in their fixed order in a column; hidden ones take no room, so the visible
  // ones stack from the top.
  for (int i = 0; i < 6; ++i)
    uGroups[static_cast<size_t>(i)]->setVisible(fields.Contains(static_cast<EOvCmdStatusField>(i)));
  fStatusFields = fields;
  ++fLayoutCount;
}

// ---- reports ----

void TOvAppPageStatus::HandleStatus(const TOvCmdMsgRxStatus& msg) {
  // The message's flags both choose the visible groups and select which values are read below, so
  // each shown group is exactly one this report fills.
  const TOvCmdStatusFields fields = msg.OutputFlags();
  SetStatusFields(fields);
  if (fields.Contains(STATUS_FIELD_ENVIRONMENT)) {
    uEnvSupplyEdt->SetValue(msg.EnvSupply());
    uEnvTempEdt->SetValue(msg.EnvTemperature());
    uEnvPresEdt->SetValue(msg.EnvPressure());
    uEnvDepthEdt->SetValue(msg.EnvDepth());
    uEnvVosEdt->SetValue(msg.EnvVos());
    // Each environment report adds one depth sample and one temperature sample.
    EnvChartAdd(static_cast<float>(msg.EnvDepth()), static_cast<float>(msg.EnvTemperature()));
  }
  if (fields.Contains(STATUS_FIELD_ATTITUDE)) {
    const TAttitudeF64& a = msg.Attitude();
    uAttYawEdt->SetValue(a.Yaw);
    uAttPitchEdt->SetValue(a.Pitch);
    uAttRollEdt->SetValue(a.Roll);
    // The field shows the yaw as received (0 to 360); the chart plots it about 0.
    AttitudeChartAdd(static_cast<float>(TKvMath::DegreesClipTo180(a.Yaw)),
                     static_cast<float>(a.Pitch), static_cast<float>(a.Roll));
  }
  if (fields.Contains(STATUS_FIELD_MAG_CAL)) {
    uMagCalBufEdt->SetValue(msg.MagCalBuf());
    // SetBar clamps the bar; the field beside it shows the value unclamped.
    SetBar(uMagCalBufBar, msg.MagCalBuf());
    uMagCalValidChk->setChecked(msg.MagCalValid());
    uMagCalAgeEdt->SetValue(msg.MagCalAge());
    uMagCalFitEdt->SetValue(msg.MagCalFit());
    SetBar(uMagCalFitBar, msg.MagCalFit());
  }
  if (fields.Contains(STATUS_FIELD_ACC_CAL)) {
    // Each limit is a three-axis vector written into its X, Y and Z fields.
    SetVector(uAccLimMinEdt, msg.AccLimMin());
    SetVector(uAccLimMaxEdt, msg.AccLimMax());
  }
  if (fields.Contains(STATUS_FIELD_SENSOR_RAW)) {
    SetVector(uAccRawEdt, msg.AccRaw());
    SetVector(uMagRawEdt, msg.MagRaw());
    SetVector(uGyroRawEdt, msg.GyroRaw());
  }
  if (fields.Contains(STATUS_FIELD_SENSOR_COMP)) {
    SetVector(uAccCompEdt, msg.AccComp());
    SetVector(uMagCompEdt, msg.MagComp());
    SetVector(uGyroCompEdt, msg.GyroComp());
  }
}

// ---- charts ----

int TOvAppPageStatus::History() {
  // Falls back to 600 samples when there is no application or settings object.
  return OvApp && OvApp->Settings() ? OvApp->Settings()->AttitudeHistory() : 600;
}

void TOvAppPageStatus::AttitudeChartReset() {
  uAttitudeChart->Reset(History());
}

void TOvAppPageStatus::EnvChartReset() {
  const int history = History();
  uEnvDepthChart->Reset(history);
  uEnvTempChart->Reset(history);
}

void TOvAppPageStatus::AttitudeChartAdd(float yaw, float pitch, float roll) {
  // Three values per sample, in the chart's series order.
  const float values[] = {yaw, pitch, roll};
  uAttitudeChart->Add(values, History());
}

void TOvAppPageStatus::EnvChartAdd(float depth, float temperature) {
  const int history = History();
  // Each environment chart has one series, so each gets a pointer to a single value.
  uEnvDepthChart->Add(&depth, history);
  uEnvTempChart->Add(&temperature, history);
}

// Connected to every chart's DoubleClicked, so a double-click on any chart empties all three.
void TOvAppPageStatus::ChartsClear() {
  AttitudeChartReset();
  EnvChartReset();
}

void TOvAppPageStatus::SetScrollLimits(TOvStripChart* chart, bool valueFixed) {
  // Horizontal scrolling stays within the samples held: with Count 600 the view may span 0 to 599.
  // Charts with a fixed value axis stay inside its current range; otherwise the value axis stays
  // within -180 to 180.
  chart->OnAllowScroll = [chart, valueFixed](Qt::Orientation axis, double lo, double hi) {
    if (axis == Qt::Horizontal) return lo >= 0 && hi <= chart->Count() - 1;
    if (valueFixed) return lo >= chart->ValueAxis()->min() && hi <= chart->ValueAxis()->max();
    return lo >= -180 && hi <= 180;
  };
}

// ---- buttons ----

void TOvAppPageStatus::SendCalAction(EOvCmdCalAction action, bool store) {
  // Nothing is sent while form events are disabled or there is no application object.
  if (!FormEventsEnabled() || !OvApp) return;
  OvApp->CmdMsgTxCalAction(action);
  if (!store) return;
  // After a storing action the settings are saved, then system information and the settings are
  // requested, in that order.
  OvApp->CmdMsgTxSettingsSave();
  OvApp->CmdMsgTxSysInfo();
  OvApp->CmdMsgTxSettingsGet();
}

void TOvAppPageStatus::uUpdateBtnClick() {
  // Asks for one AHRS state report, under the same guards as SendCalAction.
  if (FormEventsEnabled() && OvApp) OvApp->CmdMsgTxAhrsState();
}

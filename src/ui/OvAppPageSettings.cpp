#include "ui/OvAppPageSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "ui/OvScrollArea.h"
#include "ui/OvSettingsInfo.h"
#include "ui/OvStatusValueEdit.h"
#include "util/KvPrompt.h"

namespace {

constexpr int kEditWidth = 120;
constexpr int kInfoIconSize = 16;
constexpr double kFloatMax = std::numeric_limits<float>::max();

// The baud rate of every code the beacon knows; the lists offer 4800 to 115200.
const int kBaudRates[] = {75,    110,   150,   300,   600,    1200,   2400,   4800,  9600,
                          14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
constexpr int kBaudListCount = 7;
const char* const kModeTexts[] = {"Manual",     "Auto - 1Hz",  "Auto - 2.5Hz",
                                  "Auto - 5Hz", "Auto - 10Hz", "Auto - 25Hz"};

QString BaudText(int code) {
  if (code >= 0 && code < static_cast<int>(std::size(kBaudRates)))
    return QString::number(kBaudRates[code]);
  return QStringLiteral("Unknown (%1)").arg(code);
}

QString ModeText(int code) {
  return QStringLiteral("Unknown (%1)").arg(code);
}

const char* const kReadQuestion =
    "Reading the settings will loose any changes you have made.\nAre you sure you want to do "
    "this?";
const char* const kDefaultsQuestion =
    "Are you sure you want to reset settings back to their factory defaults?";

QGroupBox* NewGroup(const QString& caption, QGridLayout*& grid) {
  auto* group = new QGroupBox(caption);
  grid = new QGridLayout(group);
  grid->setColumnStretch(3, 1);
  return group;
}

}  // namespace

TOvAppPageSettings::TOvAppPageSettings(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  fDialogs = OvSettingsStandardDialogs();
  // Building and filling the lists is not operator input; FormCreate enables the events.
  FormEventsDisable();

  uSettingsTabs = new QTabWidget(this);
  uSettingsTabs->setObjectName(QStringLiteral("uSettingsTabs"));
  BuildBeaconTab();
  BuildCommsTab();
  BuildXcvrTab();
  BuildAhrsTab();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(uSettingsTabs, 1);
  layout->addWidget(BuildButtons());
}

TOvAppPageSettings::~TOvAppPageSettings() = default;

// ---- controls ----

TOvStatusValueEdit* TOvAppPageSettings::NewEdit(const QString& name, int decimals,
                                                const QString& prefix, const QString& suffix) {
  auto* edit = new TOvStatusValueEdit(decimals, prefix, suffix);
  edit->setObjectName(name);
  edit->setReadOnly(false);
  edit->setMinimumWidth(kEditWidth);
  connect(edit, &QLineEdit::textChanged, this, &TOvAppPageSettings::ControlChangeEvent);
  return edit;
}

QCheckBox* TOvAppPageSettings::NewCheck(const QString& name, const QString& caption) {
  auto* check = new QCheckBox(caption);
  check->setObjectName(name);
  connect(check, &QCheckBox::toggled, this, &TOvAppPageSettings::ControlChangeEvent);
  return check;
}

QComboBox* TOvAppPageSettings::NewList(const QString& name) {
  auto* list = new QComboBox();
  list->setObjectName(name);
  connect(list, &QComboBox::currentIndexChanged, this, &TOvAppPageSettings::ControlChangeEvent);
  return list;
}

QPushButton* TOvAppPageSettings::NewButton(const QString& name, const QString& caption,
                                           const QString& hint,
                                           void (TOvAppPageSettings::*slot)()) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  connect(button, &QPushButton::clicked, this, slot);
  return button;
}

void TOvAppPageSettings::AddRow(QGridLayout* grid, const QString& caption,
                                const std::vector<QWidget*>& controls, const QString& info,
                                const QString& infoName) {
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(caption), row, 0);
  auto* line = new QHBoxLayout();
  for (QWidget* control : controls) line->addWidget(control);
  if (!info.isEmpty()) {
    auto* icon = new QLabel();
    icon->setObjectName(infoName);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation)
                        .pixmap(kInfoIconSize, kInfoIconSize));
    icon->setToolTip(info);
    line->addWidget(icon);
  }
  line->addStretch(1);
  grid->addLayout(line, row, 1, 1, 3);
}

void TOvAppPageSettings::BuildBeaconTab() {
  auto* tab = new QWidget();
  tab->setObjectName(QStringLiteral("uBeaconTab"));
  auto* column = new QVBoxLayout(tab);
  QGridLayout* grid = nullptr;

  column->addWidget(NewGroup(QStringLiteral("Information"), grid));
  struct TInfo {
    const char* Caption;
    const char* Name;
    QLineEdit* TOvAppPageSettings::*Edit;
  };
  static const TInfo infos[] = {
      {"Hardware", "uInfoHardwareEdt", &TOvAppPageSettings::uInfoHardwareEdt},
      {"Bootloader Firmware", "uInfoBootEdt", &TOvAppPageSettings::uInfoBootEdt},
      {"Application Firmware", "uInfoAppEdt", &TOvAppPageSettings::uInfoAppEdt},
      {"Uptime", "uInfoUptimeEdt", &TOvAppPageSettings::uInfoUptimeEdt},
  };
  for (const TInfo& i : infos) {
    auto* edit = new QLineEdit();
    edit->setObjectName(QLatin1String(i.Name));
    edit->setReadOnly(true);
    this->*i.Edit = edit;
    grid->addWidget(new QLabel(QLatin1String(i.Caption)), grid->rowCount(), 0);
    grid->addWidget(edit, grid->rowCount() - 1, 1, 1, 3);
  }

  column->addWidget(NewGroup(QStringLiteral("Environment"), grid));
  AddRow(grid, QStringLiteral("Pressure Offset"),
         {NewEdit(QStringLiteral("uEnvPressureOffsetEdt"), 3, QString(), QStringLiteral(" Bar"))});
  AddRow(grid, QStringLiteral("Auto-Zero Pressure Offset"),
         {NewCheck(QStringLiteral("uEnvPressureOffsetAutoChk"), QStringLiteral("Enabled"))});
  AddRow(grid, QStringLiteral("Salinity"),
         {NewEdit(QStringLiteral("uEnvSalinityEdt"), 1, QString(), QStringLiteral(" ppt"))});
  AddRow(grid, QStringLiteral("Velocity Of Sound"),
         {NewEdit(QStringLiteral("uEnvVosEdt"), 1, QString(), QStringLiteral(" m/s"))});
  AddRow(grid, QStringLiteral("Auto-Calculate VOS"),
         {NewCheck(QStringLiteral("uEnvVosAutoChk"), QStringLiteral("Enabled"))});

  column->addWidget(NewGroup(QStringLiteral("Status Output"), grid));
  uStatusModeCbo = NewList(QStringLiteral("uStatusModeCbo"));
  for (int i = 0; i < static_cast<int>(std::size(kModeTexts)); ++i)
    uStatusModeCbo->addItem(QLatin1String(kModeTexts[i]), i);
  AddRow(grid, QStringLiteral("Mode"), {uStatusModeCbo});
  const char* fieldNames[6][2] = {
      {"uStatusFieldEnvChk", "Environment"},     {"uStatusFieldAttChk", "Attitude"},
      {"uStatusFieldMagCalChk", "Magnetic Cal"}, {"uStatusFieldAccCalChk", "Accelerometer Limits"},
      {"uStatusFieldRawChk", "AHRS Raw Data"},   {"uStatusFieldCompChk", "AHRS Compensated Data"}};
  auto* fields = new QWidget();
  auto* fieldGrid = new QGridLayout(fields);
  fieldGrid->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 6; ++i)
    fieldGrid->addWidget(NewCheck(QLatin1String(fieldNames[i][0]), QLatin1String(fieldNames[i][1])),
                         i / 3, i % 3);
  AddRow(grid, QStringLiteral("Fields"), {fields});

  column->addWidget(NewGroup(QStringLiteral("Attitude Correction"), grid));
  AddRow(grid, QStringLiteral("Orientation"),
         {NewCheck(QStringLiteral("uAhrsInvertedChk"), QStringLiteral("Inverted"))});
  column->addStretch(1);
  uSettingsTabs->addTab(OvNewScrollArea(tab), QStringLiteral("Beacon"));
}

void TOvAppPageSettings::BuildCommsTab() {
  auto* tab = new QWidget();
  tab->setObjectName(QStringLiteral("uCommsTab"));
  auto* column = new QVBoxLayout(tab);
  QGridLayout* grid = nullptr;
  column->addWidget(NewGroup(QStringLiteral("Serial Ports"), grid));
  uComMainBaudCbo = NewList(QStringLiteral("uComMainBaudCbo"));
  uComAuxBaudCbo = NewList(QStringLiteral("uComAuxBaudCbo"));
  AddRow(grid, QStringLiteral("Main Port Baud Rate"), {uComMainBaudCbo});
  AddRow(grid, QStringLiteral("Aux Port Baud Rate"), {uComAuxBaudCbo});
  column->addStretch(1);
  uSettingsTabs->addTab(OvNewScrollArea(tab), QStringLiteral("Communications"));
}

void TOvAppPageSettings::BuildXcvrTab() {
  auto* tab = new QWidget();
  tab->setObjectName(QStringLiteral("uXcvrTab"));
  auto* column = new QVBoxLayout(tab);
  QGridLayout* grid = nullptr;

  column->addWidget(NewGroup(QStringLiteral("Configuration"), grid));
  uXcvrBeaconIdSpn = new QSpinBox();
  uXcvrBeaconIdSpn->setObjectName(QStringLiteral("uXcvrBeaconIdSpn"));
  uXcvrBeaconIdSpn->setRange(1, 15);
  uXcvrBeaconIdSpn->setToolTip(
      QStringLiteral("Sets the unique Beacon ID code to the current setup. No other beacon should "
                     "use this code."));
  connect(uXcvrBeaconIdSpn, &QSpinBox::valueChanged, this, &TOvAppPageSettings::ControlChangeEvent);
  AddRow(grid, QStringLiteral("Beacon ID"), {uXcvrBeaconIdSpn},
         QStringLiteral("Each Beacon must have a unique ID value assigned, allowing messages to be "
                        "sent to specific beacons, and senders identified."),
         QStringLiteral("uXcvrBeaconIdInfo"));
  AddRow(grid, QStringLiteral("Timeout Range"),
         {NewEdit(QStringLiteral("uXcvrRangeTmoEdt"), 0, QString(), QStringLiteral(" m"))},
         QStringLiteral("Messages received from beacons that lie beyond this range will be "
                        "ignored."),
         QStringLiteral("uXcvrRangeTmoInfo"));
  AddRow(grid, QStringLiteral("Response Time"),
         {NewEdit(QStringLiteral("uXcvrResponseTimeEdt"), 0, QString(), QStringLiteral(" ms"))},
         QStringLiteral("The response time specified how long the beacon waits between receiving "
                        "a request message and transmitting a response message. To ensure "
                        "accurate ranging, each beacon MUST be configured to use the same time "
                        "for this value."),
         QStringLiteral("uXcvrResponseTimeInfo"));
  AddRow(grid, QStringLiteral("Activity Output"),
         {NewCheck(QStringLiteral("uXcvrDiagMsgsChk"), QStringLiteral("Tx/Rx Messages")),
          NewCheck(QStringLiteral("uXcvrFixMsgsChk"), QStringLiteral("Fix Messages")),
          NewCheck(QStringLiteral("uXcvrUsblMsgsChk"), QStringLiteral("USBL Messages"))});

  column->addWidget(NewGroup(QStringLiteral("USBL Attitude Source"), grid));
  AddRow(grid, QStringLiteral("Use AHRS Attitude"),
         {NewCheck(QStringLiteral("uXcvrUsblUseAhrsChk"), QStringLiteral("Enabled")),
          new QLabel(QStringLiteral("(If disabled, fixed attitude below will be used...)"))});
  AddRow(grid, QStringLiteral("Fixed Attitude"),
         {NewEdit(QStringLiteral("uXcvrAttitudeYawEdt"), 1, QString(), QString::fromUtf8(" ° Yaw")),
          NewEdit(QStringLiteral("uXcvrAttitudePitchEdt"), 1, QString(),
                  QString::fromUtf8(" ° Pitch")),
          NewEdit(QStringLiteral("uXcvrAttitudeRollEdt"), 1, QString(),
                  QString::fromUtf8(" ° Roll"))});

  column->addWidget(NewGroup(QStringLiteral("Position Filter"), grid));
  AddRow(grid, QStringLiteral("Use Position Filter"),
         {NewCheck(QStringLiteral("uXcvrPosFltEnableChk"), QStringLiteral("Enabled"))});
  AddRow(grid, QStringLiteral("Velocity Limit"),
         {NewEdit(QStringLiteral("uXcvrPosFltVelocityEdt"), 0, QString(), QStringLiteral(" m/s"))},
         QStringLiteral("The Position Filter velocity limit determine how far a beacon is allowed "
                        "to have moved based on the time between successive interrogations."),
         QStringLiteral("uXcvrPosFltVelocityInfo"));
  AddRow(grid, QStringLiteral("Angular Spreading"),
         {NewEdit(QStringLiteral("uXcvrPosFltAngularEdt"), 0, QString(), QString::fromUtf8(" °"))},
         QStringLiteral("The Position Filter angular limit allow decreasing azimuth accuracy with "
                        "increased range to be accounted for, movements within this angular limit "
                        "(regardless of velocity) will be allowed."),
         QStringLiteral("uXcvrPosFltAngularInfo"));
  AddRow(grid, QStringLiteral("Timeout"),
         {NewEdit(QStringLiteral("uXcvrPosFltTimeoutEdt"), 0, QString(), QStringLiteral(" s"))},
         QStringLiteral("The Position Filter timeout determine the inactive period of beacon "
                        "communication after which the position filter resets, allowing the next "
                        "position regardless of locaiton."),
         QStringLiteral("uXcvrPosFltTimeoutInfo"));
  column->addStretch(1);
  uSettingsTabs->addTab(OvNewScrollArea(tab), QStringLiteral("Transceiver"));
}

void TOvAppPageSettings::BuildAhrsTab() {
  auto* tab = new QWidget();
  tab->setObjectName(QStringLiteral("uAhrsTab"));
  auto* column = new QVBoxLayout(tab);
  QGridLayout* grid = nullptr;
  // Three edits named base + X, Y, Z.
  auto xyz = [this](const QString& base, int decimals, bool prefixes) {
    std::vector<QWidget*> edits;
    for (const char* axis : {"X", "Y", "Z"})
      edits.push_back(NewEdit(base + QLatin1String(axis) + QStringLiteral("Edt"), decimals,
                              prefixes ? QLatin1String(axis) + QStringLiteral(" ") : QString(),
                              QString()));
    return edits;
  };

  column->addWidget(NewGroup(QStringLiteral("Magnetometer Calibration (Heading)"), grid));
  AddRow(grid, QStringLiteral("Magnetic Calibration"),
         {NewCheck(QStringLiteral("uAhrsMagValidChk"), QStringLiteral("Valid"))});
  AddRow(grid, QStringLiteral("Hard Iron Correction"),
         xyz(QStringLiteral("uAhrsMagHard"), 3, true));
  AddRow(grid, QStringLiteral("Soft Iron Correction"),
         xyz(QStringLiteral("uAhrsMagSoft"), 6, true));
  AddRow(grid, QStringLiteral("Calibration Field Scalar"),
         {NewEdit(QStringLiteral("uAhrsMagFieldEdt"), 3, QString(), QString())});
  AddRow(grid, QStringLiteral("Calibration Fit Error"),
         {NewEdit(QStringLiteral("uAhrsMagFitErrorEdt"), 1, QString(), QStringLiteral(" %"))});
  AddRow(grid, QStringLiteral("Dynamic Calibration"),
         {NewCheck(QStringLiteral("uAhrsMagAutoChk"), QStringLiteral("Enabled"))});
  AddRow(grid, QString(),
         {NewButton(QStringLiteral("uAhrsMagCalcBtn"), QStringLiteral("Calcualte"),
                    QStringLiteral("Calculates Magnetometer calibrations values from the current "
                                   "buffer contents."),
                    &TOvAppPageSettings::uAhrsMagCalcBtnClick),
          NewButton(QStringLiteral("uAhrsMagResetBtn"), QStringLiteral("Reset Buffer"),
                    QStringLiteral("Clears the Magnetometer dyanmic calibration buffer contents."),
                    &TOvAppPageSettings::uAhrsMagResetBtnClick),
          NewButton(QStringLiteral("uAhrsMagDefaultBtn"), QStringLiteral("Defaults"), QString(),
                    &TOvAppPageSettings::uAhrsMagDefaultBtnClick)});

  column->addWidget(NewGroup(QStringLiteral("Rotational Rate-Gyroscope Calibration"), grid));
  AddRow(grid, QStringLiteral("Sensor Offset"), xyz(QStringLiteral("uAhrsGyro"), 0, true));

  column->addWidget(NewGroup(QStringLiteral("Accelerometer Calibration (Pitch and Roll)"), grid));
  AddRow(grid, QStringLiteral("Sensor Minimum (for -1G)"),
         xyz(QStringLiteral("uAhrsAccMin"), 0, false));
  AddRow(grid, QStringLiteral("Sensor Maximum (for +1G)"),
         xyz(QStringLiteral("uAhrsAccMax"), 0, false));
  AddRow(grid, QString(),
         {NewButton(QStringLiteral("uAhrsAccCalBtn"), QStringLiteral("Calcualte"),
                    QStringLiteral("Calculates Accelerometer calibration values from the current "
                                   "Min/Max limits."),
                    &TOvAppPageSettings::uAhrsAccCalBtnClick),
          NewButton(QStringLiteral("uAhrsAccResetBtn"), QStringLiteral("Reset Limits"),
                    QStringLiteral("Clears the Accelerometer Min/Max limits back to zero."),
                    &TOvAppPageSettings::uAhrsAccResetBtnClick),
          NewButton(QStringLiteral("uAhrsAccDefaultBtn"), QStringLiteral("Defaults"),
                    QStringLiteral("Sets the Accelerometer calibration values back to their "
                                   "defaults."),
                    &TOvAppPageSettings::uAhrsAccDefaultBtnClick)});
  column->addStretch(1);
  uSettingsTabs->addTab(OvNewScrollArea(tab), QStringLiteral("AHRS"));
}

QWidget* TOvAppPageSettings::BuildButtons() {
  auto* bar = new QWidget();
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  uSettingsDefaultsBtn =
      NewButton(QStringLiteral("uSettingsDefaultsBtn"), QStringLiteral("Defaults"), QString(),
                &TOvAppPageSettings::uSettingsDefaultsBtnClick);
  uSettingsLoadBtn = NewButton(QStringLiteral("uSettingsLoadBtn"), QStringLiteral("Load"),
                               QString(), &TOvAppPageSettings::uSettingsLoadBtnClick);
  uSettingsSaveBtn = NewButton(QStringLiteral("uSettingsSaveBtn"), QStringLiteral("Save"),
                               QString(), &TOvAppPageSettings::uSettingsSaveBtnClick);
  uSettingsApplyBtn = NewButton(QStringLiteral("uSettingsApplyBtn"), QStringLiteral("Apply"),
                                QString(), &TOvAppPageSettings::uSettingsApplyBtnClick);
  uSettingsReadBtn = NewButton(QStringLiteral("uSettingsReadBtn"), QStringLiteral("Read"),
                               QString(), &TOvAppPageSettings::uSettingsReadBtnClick);
  uSettingsErrorLbl = new QLabel();
  uSettingsErrorLbl->setObjectName(QStringLiteral("uSettingsErrorLbl"));
  uSettingsErrorLbl->setStyleSheet(QStringLiteral("color: #b00000;"));
  row->addWidget(uSettingsDefaultsBtn);
  row->addSpacing(16);
  row->addWidget(uSettingsLoadBtn);
  row->addWidget(uSettingsSaveBtn);
  row->addStretch(1);
  row->addWidget(uSettingsErrorLbl);
  row->addWidget(uSettingsApplyBtn);
  row->addWidget(uSettingsReadBtn);
  return bar;
}

// ---- life cycle ----

void TOvAppPageSettings::DoFormCreate() {
  TOvAppPage::DoFormCreate();
  TOvFormEventsBlock quiet(*this);  // filling the lists is not operator input
  fSettingsChanged = false;
  uSettingsTabs->setCurrentIndex(0);
  for (int i = 0; i < kBaudListCount; ++i)
    uComMainBaudCbo->addItem(BaudText(kBaudFirstCode + i), kBaudFirstCode + i);
  for (int i = 0; i < uComMainBaudCbo->count(); ++i)
    uComAuxBaudCbo->addItem(uComMainBaudCbo->itemText(i), uComMainBaudCbo->itemData(i));

  // The bindings in the order the fields are converted.
  auto edit = [this](const char* name) { return findChild<TOvStatusValueEdit*>(name); };
  auto check = [this](const char* name) { return findChild<QCheckBox*>(name); };
  using S = TOvCmdSettings;
  Bind(OvBindList(
      uComMainBaudCbo, QStringLiteral("Main Port Baud Rate"),
      [](const S& s) { return static_cast<int>(s.ComUartMainBaud); },
      [](S& s, int v) { s.ComUartMainBaud = static_cast<EOvCmdSettingsUartBaud>(v); }, BaudText));
  Bind(OvBindList(
      uComAuxBaudCbo, QStringLiteral("Aux Port Baud Rate"),
      [](const S& s) { return static_cast<int>(s.ComUartAuxBaud); },
      [](S& s, int v) { s.ComUartAuxBaud = static_cast<EOvCmdSettingsUartBaud>(v); }, BaudText));
  Bind(OvBindList(
      uStatusModeCbo, QStringLiteral("Mode"),
      [](const S& s) { return static_cast<int>(s.StatusMode); },
      [](S& s, int v) { s.StatusMode = static_cast<EOvCmdStatusMode>(v); }, ModeText));
  const char* fieldChecks[6] = {"uStatusFieldEnvChk",    "uStatusFieldAttChk",
                                "uStatusFieldMagCalChk", "uStatusFieldAccCalChk",
                                "uStatusFieldRawChk",    "uStatusFieldCompChk"};
  for (int i = 0; i < 6; ++i)
    Bind(OvBindStatusField(check(fieldChecks[i]), check(fieldChecks[i])->text(),
                           static_cast<EOvCmdStatusField>(i)));
  Bind(OvBindReal<double>(
      edit("uEnvPressureOffsetEdt"), QStringLiteral("Pressure Offset"),
      [](S& s) -> double& { return s.EnvPressureOffset; }, -2147483.0, 2147483.0));
  Bind(OvBindCheck(check("uEnvPressureOffsetAutoChk"), QStringLiteral("Auto-Zero Pressure Offset"),
                   [](S& s) -> bool& { return s.EnvPressureOffsetAuto; }));
  Bind(OvBindReal<double>(
      edit("uEnvSalinityEdt"), QStringLiteral("Salinity"),
      [](S& s) -> double& { return s.EnvSalinity; }, 0.0, 6553.5));
  Bind(OvBindReal<double>(
      edit("uEnvVosEdt"), QStringLiteral("Velocity Of Sound"),
      [](S& s) -> double& { return s.EnvVos; }, 0.0, 6553.5));
  Bind(OvBindCheck(check("uEnvVosAutoChk"), QStringLiteral("Auto-Calculate VOS"),
                   [](S& s) -> bool& { return s.EnvVosAuto; }));
  Bind(OvBindInverted(check("uAhrsInvertedChk"), QStringLiteral("Orientation")));
  Bind(OvBindInteger<int16_t>(edit("uAhrsAccMinXEdt"), QStringLiteral("Sensor Minimum X"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Acc.MinX; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsAccMinYEdt"), QStringLiteral("Sensor Minimum Y"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Acc.MinY; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsAccMinZEdt"), QStringLiteral("Sensor Minimum Z"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Acc.MinZ; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsAccMaxXEdt"), QStringLiteral("Sensor Maximum X"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Acc.MaxX; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsAccMaxYEdt"), QStringLiteral("Sensor Maximum Y"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Acc.MaxY; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsAccMaxZEdt"), QStringLiteral("Sensor Maximum Z"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Acc.MaxZ; }));
  Bind(OvBindCheck(check("uAhrsMagAutoChk"), QStringLiteral("Dynamic Calibration"),
                   [](S& s) -> bool& { return s.AhrsCalMagAuto; }));
  Bind(OvBindCheck(check("uAhrsMagValidChk"), QStringLiteral("Magnetic Calibration"),
                   [](S& s) -> bool& { return s.AhrsCal.Mag.Valid; }));
  Bind(OvBindReal<float>(
      edit("uAhrsMagHardXEdt"), QStringLiteral("Hard Iron Correction X"),
      [](S& s) -> float& { return s.AhrsCal.Mag.HardX; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagHardYEdt"), QStringLiteral("Hard Iron Correction Y"),
      [](S& s) -> float& { return s.AhrsCal.Mag.HardY; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagHardZEdt"), QStringLiteral("Hard Iron Correction Z"),
      [](S& s) -> float& { return s.AhrsCal.Mag.HardZ; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagSoftXEdt"), QStringLiteral("Soft Iron Correction X"),
      [](S& s) -> float& { return s.AhrsCal.Mag.Soft0; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagSoftYEdt"), QStringLiteral("Soft Iron Correction Y"),
      [](S& s) -> float& { return s.AhrsCal.Mag.Soft1; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagSoftZEdt"), QStringLiteral("Soft Iron Correction Z"),
      [](S& s) -> float& { return s.AhrsCal.Mag.Soft2; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagFieldEdt"), QStringLiteral("Calibration Field Scalar"),
      [](S& s) -> float& { return s.AhrsCal.Mag.Field; }, -kFloatMax, kFloatMax));
  Bind(OvBindReal<float>(
      edit("uAhrsMagFitErrorEdt"), QStringLiteral("Calibration Fit Error"),
      [](S& s) -> float& { return s.AhrsCal.Mag.FitError; }, -kFloatMax, kFloatMax));
  Bind(OvBindInteger<int16_t>(edit("uAhrsGyroXEdt"), QStringLiteral("Sensor Offset X"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Gyro.OffsetX; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsGyroYEdt"), QStringLiteral("Sensor Offset Y"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Gyro.OffsetY; }));
  Bind(OvBindInteger<int16_t>(edit("uAhrsGyroZEdt"), QStringLiteral("Sensor Offset Z"),
                              [](S& s) -> int16_t& { return s.AhrsCal.Gyro.OffsetZ; }));
  Bind(OvBindSpin(uXcvrBeaconIdSpn, QStringLiteral("Beacon ID"),
                  [](S& s) -> uint8_t& { return s.XcvrBeaconId; }));
  Bind(OvBindInteger<uint16_t>(edit("uXcvrRangeTmoEdt"), QStringLiteral("Timeout Range"),
                               [](S& s) -> uint16_t& { return s.XcvrRangeTmo; }));
  Bind(OvBindInteger<uint16_t>(edit("uXcvrResponseTimeEdt"), QStringLiteral("Response Time"),
                               [](S& s) -> uint16_t& { return s.XcvrResponseTime; }));
  Bind(OvBindCheck(check("uXcvrDiagMsgsChk"), QStringLiteral("Tx/Rx Messages"),
                   [](S& s) -> bool& { return s.XcvrDiagMsgs; }));
  Bind(OvBindCheck(check("uXcvrFixMsgsChk"), QStringLiteral("Fix Messages"),
                   [](S& s) -> bool& { return s.XcvrUsblFixMsgs; }));
  Bind(OvBindCheck(check("uXcvrUsblMsgsChk"), QStringLiteral("USBL Messages"),
                   [](S& s) -> bool& { return s.XcvrUsblSignalMsgs; }));
  Bind(OvBindCheck(check("uXcvrUsblUseAhrsChk"), QStringLiteral("Use AHRS Attitude"),
                   [](S& s) -> bool& { return s.XcvrUsblUseAhrs; }));
  Bind(OvBindReal<float>(
      edit("uXcvrAttitudeYawEdt"), QStringLiteral("Fixed Attitude Yaw"),
      [](S& s) -> float& { return s.XcvrAttitude.Yaw; }, -3276.8, 3276.7));
  Bind(OvBindReal<float>(
      edit("uXcvrAttitudePitchEdt"), QStringLiteral("Fixed Attitude Pitch"),
      [](S& s) -> float& { return s.XcvrAttitude.Pitch; }, -3276.8, 3276.7));
  Bind(OvBindReal<float>(
      edit("uXcvrAttitudeRollEdt"), QStringLiteral("Fixed Attitude Roll"),
      [](S& s) -> float& { return s.XcvrAttitude.Roll; }, -3276.8, 3276.7));
  Bind(OvBindCheck(check("uXcvrPosFltEnableChk"), QStringLiteral("Use Position Filter"),
                   [](S& s) -> bool& { return s.XcvrPosFltEnable; }));
  Bind(OvBindInteger<uint8_t>(edit("uXcvrPosFltVelocityEdt"), QStringLiteral("Velocity Limit"),
                              [](S& s) -> uint8_t& { return s.XcvrPosFltVelocityLim; }));
  Bind(OvBindInteger<uint8_t>(edit("uXcvrPosFltAngularEdt"), QStringLiteral("Angular Spreading"),
                              [](S& s) -> uint8_t& { return s.XcvrPosFltAngularLim; }));
  Bind(OvBindInteger<uint8_t>(edit("uXcvrPosFltTimeoutEdt"), QStringLiteral("Timeout"),
                              [](S& s) -> uint8_t& { return s.XcvrPosFltTimeout; }));
}

void TOvAppPageSettings::DoFormUpdate() {
  ShowBeaconInfo();
  SettingsToControls();
  uSettingsApplyBtn->setEnabled(fSettingsChanged);
}

void TOvAppPageSettings::RegisterNotifications() {
  TOvAppPage::RegisterNotifications();
  RegisterNotify(OV_NOTIFY_BEACON_INFO, &TOvAppPageSettings::HandleBeaconNotify);
  RegisterNotify(OV_NOTIFY_BEACON_SETTINGS, &TOvAppPageSettings::HandleBeaconNotify);
}

void TOvAppPageSettings::HandleBeaconNotify(TKvAppNotification& notification) {
  if (notification.Code == OV_NOTIFY_BEACON_SETTINGS) fSettingsChanged = false;
  FormUpdate();
}

// ---- record and controls ----

void TOvAppPageSettings::ShowBeaconInfo() {
  const TOvCmdInfo info = OvApp ? OvApp->BeaconInfo() : TOvCmdInfo();
  uInfoHardwareEdt->setText(OvSettingsHardwareText(info.Hardware));
  uInfoBootEdt->setText(OvSettingsFirmwareText(info.Boot, info.Section == 0));
  uInfoAppEdt->setText(OvSettingsFirmwareText(info.App, info.Section == 1));
  uInfoUptimeEdt->setText(OvSettingsUptimeText(info.Uptime));
}

void TOvAppPageSettings::SettingsToControls() {
  const TOvCmdSettings settings = OvApp ? OvApp->BeaconSettings() : TOvCmdSettings();
  TOvFormEventsBlock quiet(*this);
  for (const auto& binding : fBindings) binding->Fill(settings);
  uSettingsErrorLbl->clear();
}

bool TOvAppPageSettings::ControlsToSettings() {
  if (!OvApp) return false;
  TOvCmdSettings settings = OvApp->BeaconSettings();
  const TOvSettingsBinding* first = nullptr;
  QString firstReason;
  for (const auto& binding : fBindings) {
    QString reason;
    const bool ok = binding->Store(settings, reason);
    binding->SetInvalid(!ok);
    if (!ok && !first) {
      first = binding.get();
      firstReason = reason;
    }
  }
  if (first) {
    // Nothing is stored; the operator is shown which value stopped it.
    uSettingsErrorLbl->setText(QStringLiteral("%1 %2.").arg(first->Caption(), firstReason));
    for (int i = 0; i < uSettingsTabs->count(); ++i)
      if (uSettingsTabs->widget(i)->isAncestorOf(first->Control()))
        uSettingsTabs->setCurrentIndex(i);
    first->Control()->setFocus();
    return false;
  }
  uSettingsErrorLbl->clear();
  OvApp->SetBeaconSettings(settings);
  return true;
}

// ---- events ----

void TOvAppPageSettings::ControlChangeEvent() {
  fSettingsChanged = fSettingsChanged || FormEventsEnabled();
  if (uSettingsApplyBtn) uSettingsApplyBtn->setEnabled(fSettingsChanged);
}

void TOvAppPageSettings::uSettingsReadBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  if (fSettingsChanged && !fDialogs.Ask(this, QLatin1String(kReadQuestion))) return;
  OvApp->CmdMsgTxSysInfo();
  OvApp->CmdMsgTxSettingsGet();
}

void TOvAppPageSettings::uSettingsApplyBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  if (!ControlsToSettings()) return;
  OvApp->CmdMsgTxSettingsSet();
  OvApp->CmdMsgTxSettingsSave();
}

void TOvAppPageSettings::uSettingsDefaultsBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  if (fDialogs.Ask(this, QLatin1String(kDefaultsQuestion))) OvApp->CmdMsgTxSettingsReset();
}

void TOvAppPageSettings::uSettingsLoadBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  const QString file = fDialogs.ChooseFile(this, false);
  if (file.isEmpty()) return;
  TOvCmdSettings settings = OvApp->BeaconSettings();
  if (settings.FromIniFile(file.toStdString(), std::string())) OvApp->SetBeaconSettings(settings);
  fSettingsChanged = true;
  FormUpdate();
}

void TOvAppPageSettings::uSettingsSaveBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  if (!ControlsToSettings()) return;
  const QString file = fDialogs.ChooseFile(this, true);
  if (file.isEmpty()) return;
  std::string error;
  if (!OvApp->BeaconSettings().ToIniFile(file.toStdString(), std::string(), &error))
    KvShowError(error);
}

void TOvAppPageSettings::SendCalAction(EOvCmdCalAction action, bool save) {
  if (!FormEventsEnabled() || !OvApp) return;
  OvApp->CmdMsgTxCalAction(action);
  if (save) OvApp->CmdMsgTxSettingsSave();
}

void TOvAppPageSettings::uAhrsAccCalBtnClick() {
  SendCalAction(CAL_ACC_CALC, true);
}
void TOvAppPageSettings::uAhrsAccResetBtnClick() {
  SendCalAction(CAL_ACC_RESET, false);
}
void TOvAppPageSettings::uAhrsAccDefaultBtnClick() {
  SendCalAction(CAL_ACC_DEFAULTS, true);
}
void TOvAppPageSettings::uAhrsMagCalcBtnClick() {
  SendCalAction(CAL_MAG_CALC, true);
}
void TOvAppPageSettings::uAhrsMagResetBtnClick() {
  SendCalAction(CAL_MAG_RESET, false);
}
void TOvAppPageSettings::uAhrsMagDefaultBtnClick() {
  SendCalAction(CAL_MAG_DEFAULTS, true);
}

// The settings page's tabs and controls, made from the row table (OvSettingsRows).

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
#include <stdexcept>

#include "ui/OvAppPageSettings.h"
#include "ui/OvSettingsText.h"
#include "ui/OvStatusValueEdit.h"
#include "ui/OvWidgets.h"

namespace {

// Minimum width of every Real and Integer value edit the page makes.
constexpr int kEditWidth = 120;
// Side in pixels of the information icon a row shows when its table entry gives Info text.
constexpr int kInfoIconSize = 16;
// Check boxes of one row beyond this many wrap onto further lines.
constexpr int kChecksPerLine = 3;

// Makes an empty group box and hands its grid back through `grid`, so BuildTab and BuildInfoGroup
// can add rows to it; column 3 takes all spare width, and rows span columns 1 to 3, so their
// controls stay left and the stretch absorbs the rest.
QGroupBox* NewGroup(const QString& caption, QGridLayout*& grid) {
  auto* group = new QGroupBox(caption);
  grid = new QGridLayout(group);
  grid->setColumnStretch(3, 1);
  return group;
}

// The record field of a table entry; the table and the record's field table are built together,
// so a key without a field is a programming error caught by the first page ever made.
const TOvSettingsField& FieldOf(const TOvSettingsCtlDef& ctl) {
  const TOvSettingsField* field = OvSettingsFieldByKey(ctl.Key);
  // An unknown key throws std::logic_error naming the key, so the page fails while it is being
  // built instead of holding a control with no record field behind it.
  if (!field) throw std::logic_error(std::string("settings page: no record field ") + ctl.Key);
  return *field;
}

}  // namespace

// Chooses the widget and binding by the entry's Kind, connects the widget's change signal to
// ControlChangeEvent and appends one binding per control, so fBindings grows in the order BuildTab
// makes controls; that build order is the conversion order Bindings reports. The object name and
// tooltip are set last, the same way for every kind.
QWidget* TOvAppPageSettings::NewControl(const TOvSettingsCtlDef& ctl) {
  const TOvSettingsField& field = FieldOf(ctl);
  const QString name = QLatin1String(ctl.Name);
  const QString caption = QString::fromUtf8(ctl.Caption);
  QWidget* control = nullptr;
  switch (ctl.Kind) {
    case EOvSettingsCtl::Real:
    case EOvSettingsCtl::Integer: {
      // Real and Integer share one edit widget built from Decimals, Prefix and Suffix; they differ
      // only in the binding pushed below.
      auto* edit = new TOvStatusValueEdit(ctl.Decimals, QString::fromUtf8(ctl.Prefix),
                                          QString::fromUtf8(ctl.Suffix));
      edit->setReadOnly(false);
      edit->setMinimumWidth(kEditWidth);
      // Qt emits textChanged for programmatic setText as well as for typing, so filling the
      // control also reaches ControlChangeEvent.
      connect(edit, &QLineEdit::textChanged, this, &TOvAppPageSettings::ControlChangeEvent);
      fBindings.push_back(ctl.Kind == EOvSettingsCtl::Real ? OvBindReal(edit, caption, field)
                                                           : OvBindInteger(edit, caption, field));
      control = edit;
      break;
    }
    case EOvSettingsCtl::Check:
    case EOvSettingsCtl::StatusField:
    // All three kinds use a check box; StatusField also passes the entry's Decimals to its
    // binding, and Inverted uses OvBindInverted.
    case EOvSettingsCtl::Inverted: {
      auto* check = new QCheckBox(QString::fromUtf8(ctl.Text));
      connect(check, &QCheckBox::toggled, this, &TOvAppPageSettings::ControlChangeEvent);
      if (ctl.Kind == EOvSettingsCtl::Check)
        fBindings.push_back(OvBindCheck(check, caption, field));
      else if (ctl.Kind == EOvSettingsCtl::StatusField)
        fBindings.push_back(OvBindStatusField(check, caption, field, ctl.Decimals));
      else
        fBindings.push_back(OvBindInverted(check, caption, field));
      control = check;
      break;
    }
    case EOvSettingsCtl::Spin: {
      auto* spin = new QSpinBox();
      connect(spin, &QSpinBox::valueChanged, this, &TOvAppPageSettings::ControlChangeEvent);
      fBindings.push_back(OvBindSpin(spin, caption, field));
      // Every Spin entry is stored as uXcvrBeaconIdSpn; with more than one, the last one made is
      // the one kept.
      uXcvrBeaconIdSpn = spin;
      control = spin;
      break;
    }
    case EOvSettingsCtl::List: {
      auto* list = new QComboBox();
      connect(list, &QComboBox::currentIndexChanged, this, &TOvAppPageSettings::ControlChangeEvent);
      // The StatusMode list takes its entries from OvSettingsModeExtraText; every other list uses
      // OvSettingsBaudText.
      const bool isMode = field.Key == std::string("StatusMode");
      fBindings.push_back(
          OvBindList(list, caption, field, isMode ? OvSettingsModeExtraText : OvSettingsBaudText));
      // Any list that is neither StatusMode nor ComUartMainBaud is kept as uComAuxBaudCbo.
      if (isMode)
        uStatusModeCbo = list;
      else if (field.Key == std::string("ComUartMainBaud"))
        uComMainBaudCbo = list;
      else
        uComAuxBaudCbo = list;
      control = list;
      break;
    }
  }
  // Every control takes its object name from the table entry; a null Hint leaves the control
  // without a tooltip.
  control->setObjectName(name);
  if (ctl.Hint) control->setToolTip(QString::fromUtf8(ctl.Hint));
  return control;
}

// The lambda captures action and save by value, so each button keeps its own pair after CalButton
// returns; the hint goes to OvOnClick with the button.
QPushButton* TOvAppPageSettings::CalButton(const char* name, const QString& caption,
                                           const QString& hint, EOvCmdCalAction action, bool save) {
  return OvOnClick(OvNamed(new QPushButton(caption), name), hint, this,
                   [this, action, save] { SendCalAction(action, save); });
}

// Appends one row below the grid's current rows: the caption in column 0 and, spanning columns 1
// to 3, a line with the controls, the note, the information icon and a trailing stretch.
void TOvAppPageSettings::AddRow(QGridLayout* grid, const QString& caption,
                                const std::vector<QWidget*>& controls, const char* info,
                                const char* infoName, const char* note) {
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(caption), row, 0);
  auto* line = new QHBoxLayout();
  if (controls.size() > static_cast<size_t>(kChecksPerLine) + 1) {
    // Many check boxes: a small grid of their own.
    auto* boxes = new QWidget();
    auto* boxGrid = new QGridLayout(boxes);
    boxGrid->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < controls.size(); ++i)
      boxGrid->addWidget(controls[i], static_cast<int>(i) / kChecksPerLine,
                         static_cast<int>(i) % kChecksPerLine);
    line->addWidget(boxes);
  } else {
    for (QWidget* control : controls) line->addWidget(control);
  }
  // The note follows the controls and comes before the icon.
  if (note) line->addWidget(new QLabel(QString::fromUtf8(note)));
  if (info) {
    auto* icon = new QLabel();
    // The icon takes the row's infoName as its object name and shows the info text only as its
    // tooltip.
    icon->setObjectName(QLatin1String(infoName));
    // The page's own style supplies the standard information icon, scaled to kInfoIconSize.
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation)
                        .pixmap(kInfoIconSize, kInfoIconSize));
    icon->setToolTip(QString::fromUtf8(info));
    line->addWidget(icon);
  }
  line->addStretch(1);
  grid->addLayout(line, row, 1, 1, 3);
}

// Returns the calibration buttons for a group's Buttons value; None gives an empty list, and
// BuildTab adds no row for None. Calculate and Defaults pass save = true, the reset buttons false.
std::vector<QWidget*> TOvAppPageSettings::GroupButtons(EOvSettingsGroupButtons buttons) {
  switch (buttons) {
    case EOvSettingsGroupButtons::Magnetometer:
      return {CalButton("uAhrsMagCalcBtn", QStringLiteral("Calcualte"),
                        QStringLiteral("Calculates Magnetometer calibrations values from the "
                                       "current buffer contents."),
                        CAL_MAG_CALC, true),
              CalButton("uAhrsMagResetBtn", QStringLiteral("Reset Buffer"),
                        QStringLiteral("Clears the Magnetometer dyanmic calibration buffer "
                                       "contents."),
                        CAL_MAG_RESET, false),
              CalButton("uAhrsMagDefaultBtn", QStringLiteral("Defaults"), QString(),
                        CAL_MAG_DEFAULTS, true)};
    case EOvSettingsGroupButtons::Accelerometer:
      return {CalButton("uAhrsAccCalBtn", QStringLiteral("Calcualte"),
                        QStringLiteral("Calculates Accelerometer calibration values from the "
                                       "current Min/Max limits."),
                        CAL_ACC_CALC, true),
              CalButton("uAhrsAccResetBtn", QStringLiteral("Reset Limits"),
                        QStringLiteral("Clears the Accelerometer Min/Max limits back to zero."),
                        CAL_ACC_RESET, false),
              CalButton("uAhrsAccDefaultBtn", QStringLiteral("Defaults"),
                        QStringLiteral("Sets the Accelerometer calibration values back to their "
                                       "defaults."),
                        CAL_ACC_DEFAULTS, true)};
    case EOvSettingsGroupButtons::None:
      break;
  }
  return {};
}

// Lays out a tab as a column: the optional top widget first, then one group box per definition
// with a grid row per table row, and a captionless button row when the group names buttons. The
// final stretch keeps the groups at the top of a tall tab.
QWidget* TOvAppPageSettings::BuildTab(const QString& name,
                                      const std::vector<TOvSettingsGroupDef>& groups,
                                      QWidget* top) {
  auto* tab = new QWidget();
  tab->setObjectName(name);
  auto* column = new QVBoxLayout(tab);
  if (top) column->addWidget(top);
  for (const TOvSettingsGroupDef& group : groups) {
    QGridLayout* grid = nullptr;
    column->addWidget(NewGroup(QString::fromUtf8(group.Caption), grid));
    for (const TOvSettingsRowDef& row : group.Rows) {
      std::vector<QWidget*> controls;
      // Each row's controls are made, and their bindings appended, in table order before AddRow
      // places them.
      for (const TOvSettingsCtlDef& ctl : row.Controls) controls.push_back(NewControl(ctl));
      AddRow(grid, QString::fromUtf8(row.Caption), controls, row.Info, row.InfoName, row.Note);
    }
    if (group.Buttons != EOvSettingsGroupButtons::None)
      AddRow(grid, QString(), GroupButtons(group.Buttons));
  }
  column->addStretch(1);
  return tab;
}

// Builds the read-only identity edits from a static table whose pointers to members assign each
// new edit to its page member, so caption, object name and member stay together in one entry.
QWidget* TOvAppPageSettings::BuildInfoGroup() {
  QGridLayout* grid = nullptr;
  QGroupBox* group = NewGroup(QStringLiteral("Information"), grid);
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
    // Assigning through the member pointer sets uInfoHardwareEdt, uInfoBootEdt, uInfoAppEdt and
    // uInfoUptimeEdt in turn.
    this->*i.Edit = edit;
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QLatin1String(i.Caption)), row, 0);
    grid->addWidget(edit, row, 1, 1, 3);
  }
  return group;
}

// Only the Beacon tab has a top widget: the Information group sits above its settings groups.
QWidget* TOvAppPageSettings::BuildBeaconTab() {
  return BuildTab(QStringLiteral("uBeaconTab"), OvSettingsBeaconGroups(), BuildInfoGroup());
}

QWidget* TOvAppPageSettings::BuildCommsTab() {
  return BuildTab(QStringLiteral("uCommsTab"), OvSettingsCommsGroups());
}

QWidget* TOvAppPageSettings::BuildXcvrTab() {
  return BuildTab(QStringLiteral("uXcvrTab"), OvSettingsXcvrGroups());
}

QWidget* TOvAppPageSettings::BuildAhrsTab() {
  return BuildTab(QStringLiteral("uAhrsTab"), OvSettingsAhrsGroups());
}

// Makes the five page buttons and wires each click to its handler; the row puts Defaults apart on
// the left, Load and Save next, then a stretch, and on the right the error label just before Apply
// and Read.
QWidget* TOvAppPageSettings::BuildButtons() {
  auto* bar = new QWidget();
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  connect(OV_NEW(uSettingsDefaultsBtn, QPushButton, QStringLiteral("Defaults")),
          &QPushButton::clicked, this, &TOvAppPageSettings::uSettingsDefaultsBtnClick);
  connect(OV_NEW(uSettingsLoadBtn, QPushButton, QStringLiteral("Load")), &QPushButton::clicked,
          this, &TOvAppPageSettings::uSettingsLoadBtnClick);
  connect(OV_NEW(uSettingsSaveBtn, QPushButton, QStringLiteral("Save")), &QPushButton::clicked,
          this, &TOvAppPageSettings::uSettingsSaveBtnClick);
  connect(OV_NEW(uSettingsApplyBtn, QPushButton, QStringLiteral("Apply")), &QPushButton::clicked,
          this, &TOvAppPageSettings::uSettingsApplyBtnClick);
  connect(OV_NEW(uSettingsReadBtn, QPushButton, QStringLiteral("Read")), &QPushButton::clicked,
          this, &TOvAppPageSettings::uSettingsReadBtnClick);
  OV_NEW(uSettingsErrorLbl, QLabel);
  // Dark red text marks a value that does not convert.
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

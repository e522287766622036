#pragma once
// The tie between one control of the settings page and its field(s) of the settings record.
//
// Filling a control remembers what it showed; the control writes its field back only when the
// operator has changed it since (its state differs from what was filled). So a value the
// control cannot show exactly — more decimals than the edit has, a baud rate or status mode
// outside the lists, mounting offsets other than upright or inverted — goes back to the beacon
// as it was read unless the operator edits that control. An edit that does not convert, or
// whose number does not fit its field, is reported with its caption instead of being stored.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "messages/OvCmdSettings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;
class TOvStatusValueEdit;

class TOvSettingsBinding {
 public:
  // Writes the record's value into the control.
  using TFill = std::function<void(const TOvCmdSettings& settings)>;
  // The control's state as the operator sees it.
  using TState = std::function<QVariant()>;
  // Writes the control's value into the record; false with a reason when it does not convert.
  using TStore = std::function<bool(TOvCmdSettings& settings, QString& reason)>;

  TOvSettingsBinding(QWidget* control, const QString& caption, TFill fill, TState state,
                     TStore store);

  QWidget* Control() const { return fControl; }
  const QString& Caption() const { return fCaption; }

  // Fills the control and remembers its state.
  void Fill(const TOvCmdSettings& settings);
  // The operator changed the control since it was last filled.
  bool Touched() const { return fState() != fFilled; }
  // Stores the control's value when touched; an untouched control leaves the record alone.
  bool Store(TOvCmdSettings& settings, QString& reason) const;
  // Marks the control as holding a value that does not convert.
  void SetInvalid(bool invalid);

 private:
  QWidget* fControl;
  QString fCaption;
  TFill fFill;
  TState fState;
  TStore fStore;
  QVariant fFilled;
};

using TOvSettingsBindings = std::vector<std::unique_ptr<TOvSettingsBinding>>;

// Accessors of record fields (captureless lambdas convert to these).
template <class T>
using TOvSettingsField = T& (*)(TOvCmdSettings&);

// A real edit: shown with the edit's decimals, stored when it converts and lies in [min, max]
// (the range the field's wire form can carry); single-precision fields take the nearest single.
template <class T>
std::unique_ptr<TOvSettingsBinding> OvBindReal(TOvStatusValueEdit* edit, const QString& caption,
                                               TOvSettingsField<T> field, double min, double max);
// An integer edit over the whole range of its field's type.
template <class T>
std::unique_ptr<TOvSettingsBinding> OvBindInteger(TOvStatusValueEdit* edit, const QString& caption,
                                                  TOvSettingsField<T> field);
std::unique_ptr<TOvSettingsBinding> OvBindCheck(QCheckBox* check, const QString& caption,
                                                TOvSettingsField<bool> field);
// Check box n of the status field set.
std::unique_ptr<TOvSettingsBinding> OvBindStatusField(QCheckBox* check, const QString& caption,
                                                      EOvCmdStatusField field);
// "Inverted": ticked when the roll offset is not 0; writes Yaw 0, Pitch 0 and Roll 180 or 0.
std::unique_ptr<TOvSettingsBinding> OvBindInverted(QCheckBox* check, const QString& caption);
std::unique_ptr<TOvSettingsBinding> OvBindSpin(QSpinBox* spin, const QString& caption,
                                               TOvSettingsField<uint8_t> field);
// A drop-down list whose items carry codes. A code without an item is shown as one more item
// (named by `extraText`), so that it goes back unchanged.
std::unique_ptr<TOvSettingsBinding> OvBindList(QComboBox* list, const QString& caption,
                                               std::function<int(const TOvCmdSettings&)> get,
                                               std::function<void(TOvCmdSettings&, int)> set,
                                               std::function<QString(int)> extraText);

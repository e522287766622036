#pragma once
// The tie between one control of the settings page and its field of the settings record.
//
// Filling a control remembers what it showed; the control writes its field back only when the
// operator has changed it since (its state differs from what was filled). So a value the
// control cannot show exactly — more decimals than the edit has, a baud rate or status mode
// outside the lists, mounting offsets other than upright or inverted — goes back to the beacon
// as it was read unless the operator edits that control. An edit that does not convert, that
// is not a finite number, or whose number does not fit its wire field, is reported with its
// caption instead of being stored.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "messages/OvCmdSettingsFields.h"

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

  TOvSettingsBinding(QWidget* control, const QString& caption, const TOvSettingsField& field,
                     TFill fill, TState state, TStore store);

  QWidget* Control() const { return fControl; }
  const QString& Caption() const { return fCaption; }
  // The record field (for the mounting offset: its roll).
  const TOvSettingsField& Field() const { return fField; }
  // Every record field the control writes (the mounting offset: yaw, pitch and roll).
  const std::vector<const TOvSettingsField*>& Covers() const { return fCovers; }
  void SetCovers(std::vector<const TOvSettingsField*> fields) { fCovers = std::move(fields); }

  // Fills the control, remembers its state and clears any mark.
  void Fill(const TOvCmdSettings& settings);
  // The operator changed the control since it was last filled.
  bool Touched() const { return fState() != fFilled; }
  // Stores the control's value when touched; an untouched control leaves the record alone,
  // unless it is held (below), which stops the store with the hold's reason.
  bool Store(TOvCmdSettings& settings, QString& reason) const;
  // Marks the control as holding a value that does not convert (the mark of a value that did
  // not fit, below, stays until the next fill).
  void SetInvalid(bool invalid);
  // Marks the control as showing a value that did not fit where it came from (a file).
  void MarkNotFitting() {
    fNotFitting = true;
    SetInvalid(true);
  }
  // Until the operator changes the control, its value may not be stored as it is.
  void Hold(const QString& reason) { fHold = reason; }
  // The operator changed the control: a held control stores its value from now on, even if
  // the operator changes it back to what was shown.
  void Changed() {
    if (!fHold.isEmpty()) fStoreAlways = true;
    fHold.clear();
  }

 private:
  QWidget* fControl = nullptr;
  QString fCaption;
  const TOvSettingsField& fField;
  std::vector<const TOvSettingsField*> fCovers;
  TFill fFill;
  TState fState;
  TStore fStore;
  QVariant fFilled;
  QString fHold;
  bool fStoreAlways = false;
  bool fNotFitting = false;
};

using TOvSettingsBindings = std::vector<std::unique_ptr<TOvSettingsBinding>>;

// A real edit: shown with the edit's decimals, stored when it is a finite number within the
// range its wire field carries; single-precision fields take the nearest single.
std::unique_ptr<TOvSettingsBinding> OvBindReal(TOvStatusValueEdit* edit, const QString& caption,
                                               const TOvSettingsField& field);
// An integer edit over the range of its wire field.
std::unique_ptr<TOvSettingsBinding> OvBindInteger(TOvStatusValueEdit* edit, const QString& caption,
                                                  const TOvSettingsField& field);
std::unique_ptr<TOvSettingsBinding> OvBindCheck(QCheckBox* check, const QString& caption,
                                                const TOvSettingsField& field);
// Check box `bit` of the status field set (`field` is StatusFields).
std::unique_ptr<TOvSettingsBinding> OvBindStatusField(QCheckBox* check, const QString& caption,
                                                      const TOvSettingsField& field, int bit);
// "Inverted": ticked when the roll offset is not 0; writes Yaw 0, Pitch 0 and Roll 180 or 0.
std::unique_ptr<TOvSettingsBinding> OvBindInverted(QCheckBox* check, const QString& caption,
                                                   const TOvSettingsField& roll);
// A spin box over the field's range. A value outside it is shown as it is (the box widens to
// it) so that it goes back unchanged; the operator can only store a value within the range.
std::unique_ptr<TOvSettingsBinding> OvBindSpin(QSpinBox* spin, const QString& caption,
                                               const TOvSettingsField& field);
// A drop-down list whose items carry codes. A code without an item is shown as one more item
// (named by `extraText`), so that it goes back unchanged.
std::unique_ptr<TOvSettingsBinding> OvBindList(QComboBox* list, const QString& caption,
                                               const TOvSettingsField& field,
                                               std::function<QString(int)> extraText);

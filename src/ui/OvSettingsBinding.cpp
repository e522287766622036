/*
 * Binds one settings field to a form control through three callbacks: fill writes a record's value
 * into the control, state reads the control's current value, and store checks that value and
 * writes it into a record. Fill snapshots the state, so Store calls the store callback only when
 * the control was touched or storing is forced. Otherwise Store passes on a held reason, if there
 * is one. The Ov factories build these callbacks for number edits, check boxes, single bits, spin
 * boxes and lists.
 */
#include "ui/OvSettingsBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <algorithm>

#include "ui/OvStatusValueEdit.h"

namespace {
// The list's own items carry this role; an item added for a code outside them does not.
constexpr int kExtraRole = Qt::UserRole + 1;

// Formats range bounds for messages in the edit's number locale, with up to 15 significant digits.
QString Number(double value) {
  return TOvStatusValueEdit::NumberLocale().toString(value, 'g', 15);
}
}  // namespace

// fCovers starts with only the bound field; SetCovers can widen it, as OvBindInverted does for the
// three offset angles.
TOvSettingsBinding::TOvSettingsBinding(QWidget* control, const QString& caption,
                                       const TOvSettingsField& field, TFill fill, TState state,
                                       TStore store)
    : fControl(control),
      fCaption(caption),
      fField(field),
      fCovers{&field},
      fFill(std::move(fill)),
      fState(std::move(state)),
      fStore(std::move(store)) {}

// Filling starts a new record, so the held reason, the store-always flag, the not-fitting mark and
// the red background from the previous record are all cleared.
void TOvSettingsBinding::Fill(const TOvCmdSettings& settings) {
  fFill(settings);
  // The snapshot is taken after fFill, so it matches what the control shows for this record.
  fFilled = fState();
  fHold.clear();
  fStoreAlways = false;
  fNotFitting = false;
  SetInvalid(false);
}

// An untouched control writes nothing and succeeds, unless a reason was held for it; in that case
// Store fails with that reason.
bool TOvSettingsBinding::Store(TOvCmdSettings& settings, QString& reason) const {
  if (Touched() || fStoreAlways) return fStore(settings, reason);
  if (fHold.isEmpty()) return true;
  reason = fHold;
  return false;
}

// The red background stays while fNotFitting is set, even when invalid is false; the style sheet
// is assigned only when it differs.
void TOvSettingsBinding::SetInvalid(bool invalid) {
  const QString style =
      invalid || fNotFitting ? QStringLiteral("background-color: #ffc8c8;") : QString();
  if (fControl->styleSheet() != style) fControl->setStyleSheet(style);
}

// Number edit: its state is the edit's text, and storing parses that text and checks it against
// the field's range.
std::unique_ptr<TOvSettingsBinding> OvBindReal(TOvStatusValueEdit* edit, const QString& caption,
                                               const TOvSettingsField& field) {
  return std::make_unique<TOvSettingsBinding>(
      edit, caption, field,
      [edit, &field](const TOvCmdSettings& s) { edit->SetValue(field.Get(s)); },
      [edit] { return QVariant(edit->text()); },
      [edit, &field](TOvCmdSettings& s, QString& reason) {
        double v = 0;
        if (!edit->ToDouble(v)) {
          reason = QStringLiteral("is not a number");
          return false;
        }
        // The range test is written negated so that a NaN, which compares false, fails it too.
        if (!(v >= field.Min() && v <= field.Max())) {
          reason = QStringLiteral("must lie between %1 and %2")
                       .arg(Number(field.Min()), Number(field.Max()));
          return false;
        }
        field.Set(s, v);
        return true;
      });
}

std::unique_ptr<TOvSettingsBinding> OvBindInteger(TOvStatusValueEdit* edit, const QString& caption,
                                                  const TOvSettingsField& field) {
  return std::make_unique<TOvSettingsBinding>(
      edit, caption, field,
      [edit, &field](const TOvCmdSettings& s) { edit->SetValue(field.Get(s)); },
      [edit] { return QVariant(edit->text()); },
      [edit, &field](TOvCmdSettings& s, QString& reason) {
        // The field's bounds are cut to whole numbers toward zero, so 2.9 becomes 2.
        const auto min = static_cast<qint64>(field.Min()), max = static_cast<qint64>(field.Max());
        qint64 v = 0;
        // One message covers both a text that is not a whole number and a number out of range.
        if (!edit->ToInteger(v) || v < min || v > max) {
          reason = QStringLiteral("must be a whole number from %1 to %2").arg(min).arg(max);
          return false;
        }
        field.Set(s, static_cast<double>(v));
        return true;
      });
}

namespace {
// Shared by the check-box bindings: get and set translate between the checked state and the
// record, and storing never fails.
std::unique_ptr<TOvSettingsBinding> BindCheck(QCheckBox* check, const QString& caption,
                                              const TOvSettingsField& field,
                                              std::function<bool(const TOvCmdSettings&)> get,
                                              std::function<void(TOvCmdSettings&, bool)> set) {
  return std::make_unique<TOvSettingsBinding>(
      check, caption, field, [check, get](const TOvCmdSettings& s) { check->setChecked(get(s)); },
      [check] { return QVariant(check->isChecked()); },
      [check, set](TOvCmdSettings& s, QString&) {
        set(s, check->isChecked());
        return true;
      });
}
}  // namespace

// Any non-zero field value reads as checked; storing writes 1 or 0.
std::unique_ptr<TOvSettingsBinding> OvBindCheck(QCheckBox* check, const QString& caption,
                                                const TOvSettingsField& field) {
  return BindCheck(
      check, caption, field, [&field](const TOvCmdSettings& s) { return field.Get(s) != 0.0; },
      [&field](TOvCmdSettings& s, bool v) { field.Set(s, v ? 1.0 : 0.0); });
}

std::unique_ptr<TOvSettingsBinding> OvBindStatusField(QCheckBox* check, const QString& caption,
                                                      const TOvSettingsField& field, int bit) {
  // Bit 3 gives mask 8; the field's value is read as an unsigned word.
  const auto mask = 1u << bit;
  return BindCheck(
      check, caption, field,
      [&field, mask](const TOvCmdSettings& s) {
        return (static_cast<unsigned>(field.Get(s)) & mask) != 0;
      },
      [&field, mask](TOvCmdSettings& s, bool v) {
        const auto bits = static_cast<unsigned>(field.Get(s));
        // Only this bit changes: with value 5 and mask 2, clearing leaves 5 and setting gives 7.
        field.Set(s, static_cast<double>(v ? bits | mask : bits & ~mask));
      });
}

std::unique_ptr<TOvSettingsBinding> OvBindInverted(QCheckBox* check, const QString& caption,
                                                   const TOvSettingsField& roll) {
  // Any non-zero roll reads as checked. Storing sets roll to 180 or 0 and also zeroes yaw and
  // pitch.
  auto binding = BindCheck(
      check, caption, roll, [](const TOvCmdSettings& s) { return s.AhrsOffset.Roll != 0.0f; },
      [](TOvCmdSettings& s, bool v) {
        s.AhrsOffset.Yaw = 0.0f;
        s.AhrsOffset.Pitch = 0.0f;
        s.AhrsOffset.Roll = v ? 180.0f : 0.0f;
      });
  // The binding covers all three offset fields, because storing overwrites each of them.
  binding->SetCovers(
      {OvSettingsFieldByKey("AhrsOffsetYaw"), OvSettingsFieldByKey("AhrsOffsetPitch"), &roll});
  return binding;
}

std::unique_ptr<TOvSettingsBinding> OvBindSpin(QSpinBox* spin, const QString& caption,
                                               const TOvSettingsField& field) {
  // The field's range, cut to ints, is set on the spin box here.
  const auto min = static_cast<int>(field.Min()), max = static_cast<int>(field.Max());
  spin->setRange(min, max);
  return std::make_unique<TOvSettingsBinding>(
      spin, caption, field,
      [spin, &field, min, max](const TOvCmdSettings& s) {
        const auto v = static_cast<int>(field.Get(s));
        // The range grows to take a record value that lies outside it, so setValue shows that
        // value without clamping it; the store callback still checks the field's own range.
        spin->setRange(std::min(min, v), std::max(max, v));
        spin->setValue(v);
      },
      [spin] { return QVariant(spin->value()); },
      [spin, &field, min, max](TOvCmdSettings& s, QString& reason) {
        if (spin->value() < min || spin->value() > max) {
          reason = QStringLiteral("must lie between %1 and %2").arg(min).arg(max);
          return false;
        }
        field.Set(s, spin->value());
        return true;
      });
}

// Each item's data is a code. A record's code with no item gets a new item from extraText, marked
// with kExtraRole so that the next fill removes it again.
std::unique_ptr<TOvSettingsBinding> OvBindList(QComboBox* list, const QString& caption,
                                               const TOvSettingsField& field,
                                               std::function<QString(int)> extraText) {
  return std::make_unique<TOvSettingsBinding>(
      list, caption, field,
      [list, &field, extraText](const TOvCmdSettings& s) {
        // Drop an item added for an earlier record, then find or add the record's code.
        for (int i = list->count() - 1; i >= 0; --i)
          if (list->itemData(i, kExtraRole).toBool()) list->removeItem(i);
        const auto code = static_cast<int>(field.Get(s));
        // findData compares the code with each item's data in Qt::UserRole.
        int index = list->findData(code);
        if (index < 0) {
          list->addItem(extraText(code), code);
          index = list->count() - 1;
          list->setItemData(index, true, kExtraRole);
        }
        list->setCurrentIndex(index);
      },
      [list] { return QVariant(list->currentIndex()); },
      [list, &field](TOvCmdSettings& s, QString& reason) {
        // With no current item the data is an invalid QVariant.
        const QVariant code = list->currentData();
        if (!code.isValid()) {
          reason = QStringLiteral("has nothing selected");
          return false;
        }
        field.Set(s, code.toInt());
        return true;
      });
}

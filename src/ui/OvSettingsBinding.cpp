#include "ui/OvSettingsBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <cstdint>
#include <limits>

#include "ui/OvStatusValueEdit.h"

namespace {
// The list's own items carry this role; an item added for a code outside them does not.
constexpr int kExtraRole = Qt::UserRole + 1;

// A field read from a record that is only read (the accessors take a modifiable record).
template <class T>
T Get(TOvSettingsField<T> field, const TOvCmdSettings& settings) {
  return field(const_cast<TOvCmdSettings&>(settings));
}
}  // namespace

TOvSettingsBinding::TOvSettingsBinding(QWidget* control, const QString& caption, TFill fill,
                                       TState state, TStore store)
    : fControl(control),
      fCaption(caption),
      fFill(std::move(fill)),
      fState(std::move(state)),
      fStore(std::move(store)) {}

void TOvSettingsBinding::Fill(const TOvCmdSettings& settings) {
  fFill(settings);
  fFilled = fState();
  SetInvalid(false);
}

bool TOvSettingsBinding::Store(TOvCmdSettings& settings, QString& reason) const {
  return !Touched() || fStore(settings, reason);
}

void TOvSettingsBinding::SetInvalid(bool invalid) {
  const QString style = invalid ? QStringLiteral("background-color: #ffc8c8;") : QString();
  if (fControl->styleSheet() != style) fControl->setStyleSheet(style);
}

template <class T>
std::unique_ptr<TOvSettingsBinding> OvBindReal(TOvStatusValueEdit* edit, const QString& caption,
                                               TOvSettingsField<T> field, double min, double max) {
  return std::make_unique<TOvSettingsBinding>(
      edit, caption,
      [edit, field](const TOvCmdSettings& s) {
        edit->SetValue(static_cast<double>(Get(field, s)));
      },
      [edit] { return QVariant(edit->text()); },
      [edit, field, min, max](TOvCmdSettings& s, QString& reason) {
        double v = 0;
        if (!edit->ToDouble(v)) {
          reason = QStringLiteral("is not a number");
          return false;
        }
        if (v < min || v > max) {
          reason = QStringLiteral("must lie between %1 and %2")
                       .arg(TOvStatusValueEdit::NumberLocale().toString(min))
                       .arg(TOvStatusValueEdit::NumberLocale().toString(max));
          return false;
        }
        field(s) = static_cast<T>(v);
        return true;
      });
}

template <class T>
std::unique_ptr<TOvSettingsBinding> OvBindInteger(TOvStatusValueEdit* edit, const QString& caption,
                                                  TOvSettingsField<T> field) {
  constexpr qint64 kMin = std::numeric_limits<T>::min(), kMax = std::numeric_limits<T>::max();
  return std::make_unique<TOvSettingsBinding>(
      edit, caption,
      [edit, field](const TOvCmdSettings& s) {
        edit->SetValue(static_cast<double>(Get(field, s)));
      },
      [edit] { return QVariant(edit->text()); },
      [edit, field](TOvCmdSettings& s, QString& reason) {
        qint64 v = 0;
        if (!edit->ToInteger(v) || v < kMin || v > kMax) {
          reason = QStringLiteral("must be a whole number from %1 to %2").arg(kMin).arg(kMax);
          return false;
        }
        field(s) = static_cast<T>(v);
        return true;
      });
}

template std::unique_ptr<TOvSettingsBinding> OvBindReal<double>(TOvStatusValueEdit*, const QString&,
                                                                TOvSettingsField<double>, double,
                                                                double);
template std::unique_ptr<TOvSettingsBinding> OvBindReal<float>(TOvStatusValueEdit*, const QString&,
                                                               TOvSettingsField<float>, double,
                                                               double);
template std::unique_ptr<TOvSettingsBinding> OvBindInteger<uint8_t>(TOvStatusValueEdit*,
                                                                    const QString&,
                                                                    TOvSettingsField<uint8_t>);
template std::unique_ptr<TOvSettingsBinding> OvBindInteger<uint16_t>(TOvStatusValueEdit*,
                                                                     const QString&,
                                                                     TOvSettingsField<uint16_t>);
template std::unique_ptr<TOvSettingsBinding> OvBindInteger<int16_t>(TOvStatusValueEdit*,
                                                                    const QString&,
                                                                    TOvSettingsField<int16_t>);

namespace {
std::unique_ptr<TOvSettingsBinding> BindCheck(QCheckBox* check, const QString& caption,
                                              std::function<bool(const TOvCmdSettings&)> get,
                                              std::function<void(TOvCmdSettings&, bool)> set) {
  return std::make_unique<TOvSettingsBinding>(
      check, caption, [check, get](const TOvCmdSettings& s) { check->setChecked(get(s)); },
      [check] { return QVariant(check->isChecked()); },
      [check, set](TOvCmdSettings& s, QString&) {
        set(s, check->isChecked());
        return true;
      });
}
}  // namespace

std::unique_ptr<TOvSettingsBinding> OvBindCheck(QCheckBox* check, const QString& caption,
                                                TOvSettingsField<bool> field) {
  return BindCheck(
      check, caption, [field](const TOvCmdSettings& s) { return Get(field, s); },
      [field](TOvCmdSettings& s, bool v) { field(s) = v; });
}

std::unique_ptr<TOvSettingsBinding> OvBindStatusField(QCheckBox* check, const QString& caption,
                                                      EOvCmdStatusField field) {
  return BindCheck(
      check, caption, [field](const TOvCmdSettings& s) { return s.StatusFields.Contains(field); },
      [field](TOvCmdSettings& s, bool v) {
        if (v)
          s.StatusFields.Include(field);
        else
          s.StatusFields.Exclude(field);
      });
}

std::unique_ptr<TOvSettingsBinding> OvBindInverted(QCheckBox* check, const QString& caption) {
  return BindCheck(
      check, caption, [](const TOvCmdSettings& s) { return s.AhrsOffset.Roll != 0.0f; },
      [](TOvCmdSettings& s, bool v) {
        s.AhrsOffset.Yaw = 0.0f;
        s.AhrsOffset.Pitch = 0.0f;
        s.AhrsOffset.Roll = v ? 180.0f : 0.0f;
      });
}

std::unique_ptr<TOvSettingsBinding> OvBindSpin(QSpinBox* spin, const QString& caption,
                                               TOvSettingsField<uint8_t> field) {
  return std::make_unique<TOvSettingsBinding>(
      spin, caption, [spin, field](const TOvCmdSettings& s) { spin->setValue(Get(field, s)); },
      [spin] { return QVariant(spin->value()); },
      [spin, field](TOvCmdSettings& s, QString&) {
        field(s) = static_cast<uint8_t>(spin->value());
        return true;
      });
}

std::unique_ptr<TOvSettingsBinding> OvBindList(QComboBox* list, const QString& caption,
                                               std::function<int(const TOvCmdSettings&)> get,
                                               std::function<void(TOvCmdSettings&, int)> set,
                                               std::function<QString(int)> extraText) {
  return std::make_unique<TOvSettingsBinding>(
      list, caption,
      [list, get, extraText](const TOvCmdSettings& s) {
        // Drop an item added for an earlier record, then find or add the record's code.
        for (int i = list->count() - 1; i >= 0; --i)
          if (list->itemData(i, kExtraRole).toBool()) list->removeItem(i);
        const int code = get(s);
        int index = list->findData(code);
        if (index < 0) {
          list->addItem(extraText(code), code);
          index = list->count() - 1;
          list->setItemData(index, true, kExtraRole);
        }
        list->setCurrentIndex(index);
      },
      [list] { return QVariant(list->currentIndex()); },
      [list, set](TOvCmdSettings& s, QString& reason) {
        const QVariant code = list->currentData();
        if (!code.isValid()) {
          reason = QStringLiteral("has nothing selected");
          return false;
        }
        set(s, code.toInt());
        return true;
      });
}

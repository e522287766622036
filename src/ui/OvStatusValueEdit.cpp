/*
 * Formats values with the locale from NumberLocale and parses text back after stripping the prefix
 * and suffix. While a read-only field is hidden in a shown window, SetValue only stores the value
 * in fPendingValue. showEvent, a later SetValue or any textChanged then clears the pending flag,
 * and ValueText reports the pending value until then.
 */
#include "ui/OvStatusValueEdit.h"

#include <cmath>

TOvStatusValueEdit::TOvStatusValueEdit(int decimals, const QString& prefix, const QString& suffix,
                                       QWidget* parent)
    : QLineEdit(parent), fDecimals(decimals), fPrefix(prefix), fSuffix(suffix) {
  setReadOnly(true);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A new field shows zero in its format.
  setText(Format(0.0, fDecimals, fPrefix, fSuffix));
  // Any text shown replaces a value waiting to be shown.
  connect(this, &QLineEdit::textChanged, this, [this] { fPending = false; });
}

QLocale TOvStatusValueEdit::NumberLocale() {
  QLocale locale;
  // Group separators are neither written nor accepted: "1,475" is not taken for 1475 where the
  // comma is the group separator.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

QString TOvStatusValueEdit::Format(double value, int decimals, const QString& prefix,
                                   const QString& suffix) {
  return prefix + NumberLocale().toString(value, 'f', decimals) + suffix;
}

void TOvStatusValueEdit::SetValue(double value) {
  // The value is held back only for a read-only field hidden in a shown window, such as one on a
  // tab not shown; with the whole window hidden, or for an editable field, the text is set at
  // once.
  if (isReadOnly() && !isVisible() && window()->isVisible()) {
    fPending = true;
    fPendingValue = value;
    return;
  }
  fPending = false;
  const QString text = Format(value, fDecimals, fPrefix, fSuffix);
  // An unchanged text is not set again.
  if (text != this->text()) setText(text);
}

QString TOvStatusValueEdit::ValueText() const {
  return fPending ? Format(fPendingValue, fDecimals, fPrefix, fSuffix) : text();
}

void TOvStatusValueEdit::ApplyPending() {
  if (!fPending) return;
  fPending = false;
  const QString text = Format(fPendingValue, fDecimals, fPrefix, fSuffix);
  if (text != this->text()) setText(text);
}

void TOvStatusValueEdit::showEvent(QShowEvent* event) {
  // The waiting value goes in before the base handler, so the field appears with its current text.
  ApplyPending();
  QLineEdit::showEvent(event);
}

QString TOvStatusValueEdit::NumberText() const {
  QString t = ValueText().trimmed();
  const QString prefix = fPrefix.trimmed(), suffix = fSuffix.trimmed();
  if (!prefix.isEmpty() && t.startsWith(prefix)) t.remove(0, prefix.size());
  // Trimmed affixes match Format's output: "12.35 V" with suffix " V" loses "V" and then its
  // trailing blank, leaving "12.35".
  if (!suffix.isEmpty() && t.endsWith(suffix)) t.chop(suffix.size());
  return t.trimmed();
}

bool TOvStatusValueEdit::ToDouble(double& value) const {
  bool ok = false;
  const double v = NumberLocale().toDouble(NumberText(), &ok);
  // "nan", "inf" and overflowing texts are not numbers a field can hold.
  ok = ok && std::isfinite(v);
  if (ok) value = v;
  return ok;
}

bool TOvStatusValueEdit::ToInteger(qint64& value) const {
  bool ok = false;
  // A text with decimals such as "12.5" fails here, and the value is left untouched.
  const qint64 v = NumberLocale().toLongLong(NumberText(), &ok);
  if (ok) value = v;
  return ok;
}

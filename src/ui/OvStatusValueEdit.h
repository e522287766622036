#pragma once
// A numeric field that shows its value with a fixed number of decimals behind a fixed prefix
// and before a fixed suffix ("X 123.0", "12.35 V", "270.0 ° Yaw"). Read-only unless made
// editable; an editable field hands back the number the operator typed, with or without the
// prefix and suffix, in the user's number format.

#include <QLineEdit>
#include <QLocale>
#include <QString>

class TOvStatusValueEdit : public QLineEdit {
 public:
  TOvStatusValueEdit(int decimals, const QString& prefix, const QString& suffix,
                     QWidget* parent = nullptr);

  int Decimals() const { return fDecimals; }
  const QString& Prefix() const { return fPrefix; }
  const QString& Suffix() const { return fSuffix; }

  // Shows `value` rounded to the field's decimals, with the prefix and suffix. A read-only
  // field hidden in a shown window (on a tab not shown) takes the text when it is next shown:
  // laying out the text of every field of a 25 Hz report on a page nobody sees is most of the
  // program's time. A text set otherwise (setText) replaces a value still waiting.
  void SetValue(double value);
  // The text of the field: shown, or waiting to be shown (ValueText() is text() once shown).
  QString ValueText() const;
  // The text without the prefix and suffix (where present) and surrounding blanks.
  QString NumberText() const;
  // The number shown; false when the text is not a finite number.
  bool ToDouble(double& value) const;
  bool ToInteger(qint64& value) const;

  // The text of `value` in this kind of field.
  static QString Format(double value, int decimals, const QString& prefix, const QString& suffix);
  // The user's number format, without group separators (written or read).
  static QLocale NumberLocale();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyPending();

  int fDecimals;
  QString fPrefix;
  QString fSuffix;
  bool fPending = false;
  double fPendingValue = 0;  // formatted when shown: the number's text is costly too
};

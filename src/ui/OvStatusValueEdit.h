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

  // Shows `value` rounded to the field's decimals, with the prefix and suffix.
  void SetValue(double value);
  // Keeps `value` to be shown by the next ShowLaterValue (a page that shows its fields once per
  // frame); a later value replaces a kept one.
  void SetValueLater(double value) {
    fLaterValue = value;
    fHasLaterValue = true;
  }
  // Shows the kept value, if any.
  void ShowLaterValue();
  // The text without the prefix and suffix (where present) and surrounding blanks.
  QString NumberText() const;
  // The number shown; false when the text is not a finite number.
  bool ToDouble(double& value) const;
  bool ToInteger(qint64& value) const;

  // The text of `value` in this kind of field.
  static QString Format(double value, int decimals, const QString& prefix, const QString& suffix);
  // The user's number format, without group separators (written or read).
  static QLocale NumberLocale();

 private:
  int fDecimals;
  QString fPrefix;
  QString fSuffix;
  double fLaterValue = 0.0;
  bool fHasLaterValue = false;
};

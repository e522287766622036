#pragma once
// The Fix page's navigation line: the reference state, the transceiver's latitude and
// longitude with the heading, the latitude and longitude under the mouse, and buttons for the
// Navigation dialog and for exporting the kept tracks (GPX 1.1 or CSV). Two lines of text
// over one row of buttons, so it fits beside the plot at the window's first size.

#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TOvNavigator;

class TOvFixNavBar : public QWidget {
  Q_OBJECT
 public:
  explicit TOvFixNavBar(QWidget* parent = nullptr);

  // Follows a navigator's reference (nullptr: none).
  void SetNavigator(TOvNavigator* navigator);
  // The cursor over the plot, in metres east and north of the transceiver.
  void SetCursor(const QPointF& value);
  void ClearCursor();
  // Writes the kept tracks; false with the reason (the previous file stays intact).
  bool ExportGpx(const QString& fileName, QString& error) const;
  bool ExportCsv(const QString& fileName, QString& error) const;

  // "52.123456° N" and "4.123456° W": six decimals, about 0.1 m.
  static QString LatitudeText(double degrees);
  static QString LongitudeText(double degrees);

  // Asks where to save an export (caption, filter, proposed name); empty when cancelled.
  // Tests replace it.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> ChooseFile;
  // Tells the operator an export failed. Tests replace it.
  std::function<void(QWidget*, const QString&)> ShowError;

  QLabel* uFixNavLbl = nullptr;
  QPushButton* uFixNavBtn = nullptr;
  QPushButton* uFixExportBtn = nullptr;

 public slots:
  void UpdateText();
  void uFixExportGpxClick();
  void uFixExportCsvClick();

 private:
  void Export(bool gpx);

  TOvNavigator* fNavigator = nullptr;
  bool fCursorValid = false;
  QPointF fCursor;
};

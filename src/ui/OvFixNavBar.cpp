/*
 * Shows a two-line label with the navigator's input state, the transceiver's reference position
 * and heading, and the position under the chart cursor, next to the Navigation and Export Tracks
 * buttons. SetNavigator, the navigator's ReferenceChanged or destruction, SetCursor and
 * ClearCursor all end in UpdateText, which rebuilds the whole text. Export asks ChooseFile for a
 * name and reports failures through ShowError. Both are replaceable function members whose
 * defaults are set in the constructor. The GPX and CSV exports each write the navigator's tracks
 * in one atomic write.
 */
#include "ui/OvFixNavBar.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/OvNavigator.h"
#include "nav/OvGeoRef.h"
#include "ui/OvNavDialog.h"
#include "ui/OvWidgets.h"
#include "util/KvFileIo.h"

namespace {

// For example, -33.5 with 'N' and 'S' gives "33.500000° S". Zero takes the positive letter.
QString Angle(double degrees, QChar positive, QChar negative) {
  return QStringLiteral("%1\u00B0 %2")
      .arg(std::abs(degrees), 0, 'f', 6)
      .arg(degrees < 0 ? negative : positive);
}

bool WriteWhole(const QString& fileName, const std::string& text, QString& error) {
  std::string reason;
  // On failure the reason from the write is passed back in error.
  if (KvWriteFileAtomic(fileName.toStdString(), text, reason)) return true;
  error = QString::fromStdString(reason);
  return false;
}

}  // namespace

TOvFixNavBar::TOvFixNavBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("uFixNavBar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->setSpacing(2);
  OV_NEW(uFixNavLbl, QLabel, this);
  // Two lines high whatever the text, so the table below does not jump as the cursor moves;
  // the text never widens the window and wraps between its parts instead.
  uFixNavLbl->setWordWrap(true);
  // Ignored horizontally, so the label's text never sets the window's minimum width.
  uFixNavLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Exactly two line spacings high, so text that wraps to a third line does not make the label
  // taller.
  uFixNavLbl->setFixedHeight(2 * uFixNavLbl->fontMetrics().lineSpacing());
  uFixNavLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  uFixNavLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(uFixNavLbl);
  auto* buttons = new QHBoxLayout();
  OV_NEW(uFixNavBtn, QPushButton, QStringLiteral("Navigation..."), this);
  buttons->addWidget(uFixNavBtn);
  // A push button draws its menu arrow beside the text, not over it.
  OV_NEW(uFixExportBtn, QPushButton, QStringLiteral("Export Tracks"), this);
  auto* menu = new QMenu(uFixExportBtn);
  menu->addAction(QStringLiteral("GPX..."), this, &TOvFixNavBar::uFixExportGpxClick);
  menu->addAction(QStringLiteral("CSV..."), this, &TOvFixNavBar::uFixExportCsvClick);
  uFixExportBtn->setMenu(menu);
  buttons->addWidget(uFixExportBtn);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // The navigation dialog runs with this bar's top-level window as its parent.
  connect(uFixNavBtn, &QPushButton::clicked, this, [this] { OvNavDialogRun(window()); });

  // By default a modal save dialog opens. It returns an empty string on cancel, which Export
  // treats as "do not export".
  ChooseFile = [](QWidget* parent, const QString& caption, const QString& filter,
                  const QString& proposed) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
  };
  // The box is not modal and deletes itself when closed, so no pointer to it is kept.
  ShowError = [](QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Export Tracks"), text,
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  };
  UpdateText();
}

void TOvFixNavBar::SetNavigator(TOvNavigator* navigator) {
  // Drops every connection from the old navigator to this bar, including its destroyed handler.
  if (fNavigator) fNavigator->disconnect(this);
  fNavigator = navigator;
  if (fNavigator) {
    connect(fNavigator, &TOvNavigator::ReferenceChanged, this, &TOvFixNavBar::UpdateText);
    // Clears the pointer once the navigator is destroyed, so UpdateText falls back to "no input"
    // instead of reading it.
    connect(fNavigator, &QObject::destroyed, this, [this] {
      fNavigator = nullptr;
      UpdateText();
    });
  }
  UpdateText();
}

void TOvFixNavBar::SetCursor(const QPointF& value) {
  fCursorValid = true;
  fCursor = value;
  UpdateText();
}

void TOvFixNavBar::ClearCursor() {
  fCursorValid = false;
  UpdateText();
}

QString TOvFixNavBar::LatitudeText(double degrees) {
  return Angle(degrees, QLatin1Char('N'), QLatin1Char('S'));
}

QString TOvFixNavBar::LongitudeText(double degrees) {
  return Angle(degrees, QLatin1Char('E'), QLatin1Char('W'));
}

void TOvFixNavBar::UpdateText() {
  QString text;
  // The texts are checked in order. No navigator, or an empty input that is not open, gives "no
  // input". An input that is not open gives its error. An open input whose reference is unknown
  // gives "Reference lost".
  if (fNavigator == nullptr || (fNavigator->Input().empty() && !fNavigator->InputOpen())) {
    text = QStringLiteral("Navigation: no input");
  } else if (!fNavigator->InputOpen()) {
    text = QStringLiteral("Navigation input: %1").arg(fNavigator->InputError());
  } else {
    const TOvNavFixRef ref = fNavigator->Reference();
    if (!ref.Known) {
      text = QStringLiteral("Reference lost");
    } else {
      text = QStringLiteral("Transceiver %1 %2")
                 .arg(LatitudeText(ref.Transceiver.Latitude),
                      LongitudeText(ref.Transceiver.Longitude));
      // The heading is shown only when it has a source, with " (AHRS)" added for that source, for
      // example "Heading 87.5° (AHRS)".
      if (ref.HeadingSource != EOvHeadingSource::None) {
        text += QStringLiteral("   Heading %1\u00B0%2")
                    .arg(ref.Heading, 0, 'f', 1)
                    .arg(ref.HeadingSource == EOvHeadingSource::Ahrs ? QStringLiteral(" (AHRS)")
                                                                     : QString());
      }
      if (fCursorValid) {
        // The cursor's chart x and y are passed to TOvGeoRef::Offset as offsets from the
        // transceiver's position, with 0 as the last argument.
        const TOvGeoPoint p = TOvGeoRef::Offset(ref.Transceiver, fCursor.x(), fCursor.y(), 0);
        text += QStringLiteral("   Cursor %1 %2")
                    .arg(LatitudeText(p.Latitude), LongitudeText(p.Longitude));
      }
    }
  }
  // Sets the text only when it differs, so repeated updates with the same text leave the label
  // untouched.
  if (uFixNavLbl->text() != text) uFixNavLbl->setText(text);
}

bool TOvFixNavBar::ExportGpx(const QString& fileName, QString& error) const {
  // Without a navigator, nothing is written and the error says so.
  if (fNavigator == nullptr) {
    error = QStringLiteral("No navigation.");
    return false;
  }
  return WriteWhole(fileName, fNavigator->Tracks().ToGpx("OrvaneTools"), error);
}

bool TOvFixNavBar::ExportCsv(const QString& fileName, QString& error) const {
  if (fNavigator == nullptr) {
    error = QStringLiteral("No navigation.");
    return false;
  }
  return WriteWhole(fileName, fNavigator->Tracks().ToCsv(), error);
}

void TOvFixNavBar::uFixExportGpxClick() {
  Export(true);
}

void TOvFixNavBar::uFixExportCsvClick() {
  Export(false);
}

void TOvFixNavBar::Export(bool gpx) {
  // The local time in yyyyMMdd_HHmmss form, placed in the proposed file name.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
  const QString fileName =
      gpx ? ChooseFile(window(), QStringLiteral("Export Tracks as GPX"),
                       QStringLiteral("GPS Exchange Format (*.gpx);;All Files (*)"),
                       QStringLiteral("OrvaneTracks_%1.gpx").arg(stamp))
          : ChooseFile(window(), QStringLiteral("Export Tracks as CSV"),
                       QStringLiteral("Comma Seperated Variables (*.csv);;All Files (*)"),
                       QStringLiteral("OrvaneTracks_%1.csv").arg(stamp));
  // An empty name means the dialog was cancelled.
  if (fileName.isEmpty()) return;
  QString error;
  // A failed write is reported through ShowError with the file name and the reason.
  if (!(gpx ? ExportGpx(fileName, error) : ExportCsv(fileName, error))) {
    ShowError(window(),
              QStringLiteral("The tracks could not be written to \"%1\": %2").arg(fileName, error));
  }
}

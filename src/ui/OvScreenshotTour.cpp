#include "ui/OvScreenshotTour.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "core/OvApp.h"

namespace {

constexpr int kPollMs = 200;
constexpr int kBeaconWaitMs = 20000;  // the beacon's identity and settings, at most
constexpr int kTrafficMs = 9000;      // a PING batch over the remote beacons
constexpr int kSettleMs = 700;        // a page's first paint and its charts' next update

}  // namespace

TOvScreenshotTour::TOvScreenshotTour(QWidget* window, QTabWidget* tabs, const QString& folder,
                                     QObject* parent)
    : QObject(parent), fWindow(window), fTabs(tabs), fFolder(folder) {
  fFolder.mkpath(QStringLiteral("."));
  connect(&fTimer, &QTimer::timeout, this, &TOvScreenshotTour::Poll);
  fTimer.start(kPollMs);
}

QString TOvScreenshotTour::FileName(int position, const QString& caption) {
  QString name = caption.toLower();
  name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
  while (name.endsWith(QLatin1Char('-'))) name.chop(1);
  while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
  return QStringLiteral("%1-%2.png").arg(position, 2, 10, QLatin1Char('0')).arg(name);
}

void TOvScreenshotTour::Poll() {
  fWaited += kPollMs;
  int shown = 0;
  for (int i = 0; i < fTabs->count(); ++i) shown += fTabs->isTabVisible(i) ? 1 : 0;
  const bool ready = OvApp && OvApp->BeaconValid() && shown == fTabs->count();
  if (!ready && fWaited < kBeaconWaitMs) return;
  fTimer.stop();
  if (!ready) std::fprintf(stderr, "screenshots: the beacon's pages did not all appear\n");
  // Deferred: the pictures are taken outside the timer's handler.
  QTimer::singleShot(0, this, &TOvScreenshotTour::Shoot);
}

void TOvScreenshotTour::Shoot() {
  if (auto* ping = fWindow->findChild<QAbstractButton*>(QStringLiteral("uBatchPingBtn")))
    ping->click();
  int position = 0;
  for (int i = 0; i < fTabs->count(); ++i) {
    if (!fTabs->isTabVisible(i)) continue;
    const QString caption = fTabs->tabText(i).remove(QLatin1Char('&'));
    // A page with tabs of its own gets one picture per tab.
    auto* inner = fTabs->widget(i)->findChild<QTabWidget*>();
    const int innerCount = inner ? inner->count() : 1;
    for (int j = 0; j < innerCount; ++j) {
      const QString name =
          j > 0 ? caption + QLatin1Char(' ') + inner->tabText(j).remove(QLatin1Char('&')) : caption;
      fShots.push_back({i, inner ? j : -1, FileName(++position, name)});
    }
  }
  // The PING batch runs meanwhile, so the acoustic pages have something to show.
  QTimer::singleShot(kTrafficMs, this, &TOvScreenshotTour::Next);
}

void TOvScreenshotTour::Next() {
  if (fShot > 0) Grab(fShots[fShot - 1].FileName);
  if (fShot >= static_cast<int>(fShots.size())) {
    fTabs->setCurrentIndex(0);
    fWindow->close();
    return;
  }
  const TShot& shot = fShots[fShot++];
  fTabs->setCurrentIndex(shot.Tab);
  if (shot.InnerTab >= 0)
    if (auto* inner = fTabs->widget(shot.Tab)->findChild<QTabWidget*>())
      inner->setCurrentIndex(shot.InnerTab);
  // The picture is taken once the page has painted and its charts have had new data.
  QTimer::singleShot(kSettleMs, this, &TOvScreenshotTour::Next);
}

bool TOvScreenshotTour::Grab(const QString& fileName) {
  // What the display server shows of the window, not a rendering of the widgets apart from it.
  QScreen* screen = fWindow->screen() ? fWindow->screen() : QGuiApplication::primaryScreen();
  const QPixmap picture = screen ? screen->grabWindow(fWindow->winId()) : fWindow->grab();
  const QString path = fFolder.filePath(fileName);
  // A palette of 256 colours keeps the committed pictures small; the window has few colours.
  const QImage image =
      picture.toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  if (picture.isNull() || !image.save(path, "PNG", 0)) {
    std::fprintf(stderr, "screenshots: %s could not be written\n", qPrintable(path));
    return false;
  }
  fWritten << path;
  std::printf("%s\n", qPrintable(path));
  std::fflush(stdout);
  return true;
}

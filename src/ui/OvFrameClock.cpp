#include "ui/OvFrameClock.h"

#include <QEvent>
#include <QWidget>
#include <utility>

TOvFrameClock::TOvFrameClock(QWidget* view, std::function<void()> draw, int intervalMs)
    : QObject(view), fView(view), fDraw(std::move(draw)), fIntervalMs(intervalMs) {
  fTimer.setSingleShot(true);
  // A coarse timer may fire up to 5 % early, which would draw faster than the interval allows.
  fTimer.setTimerType(Qt::PreciseTimer);
  connect(&fTimer, &QTimer::timeout, this, &TOvFrameClock::Flush);
  fView->installEventFilter(this);
}

void TOvFrameClock::Request() {
  fPending = true;
  if (!fView->isVisible() || fTimer.isActive()) return;
  const qint64 since = fLastFrame.isValid() ? fLastFrame.elapsed() : fIntervalMs;
  if (since >= fIntervalMs)
    Draw();
  else
    fTimer.start(static_cast<int>(fIntervalMs - since));
}

void TOvFrameClock::Flush() {
  if (fPending && fView->isVisible()) Draw();
}

void TOvFrameClock::Draw() {
  fTimer.stop();
  fPending = false;
  fLastFrame.start();
  ++fFrames;
  fDraw();
}

bool TOvFrameClock::eventFilter(QObject* watched, QEvent* event) {
  // Shown: the frame that waited while the view was hidden is drawn before the first paint.
  if (watched == fView && event->type() == QEvent::Show) Flush();
  return QObject::eventFilter(watched, event);
}

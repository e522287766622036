/*
 * Reads and sets a top-level widget's placement: its normal rectangle, state and size.
 * SetNormalRect fits a rectangle onto the screens' available areas before putting the state back.
 * FitOnScreens picks the screen the rectangle overlaps most, breaking ties by the nearer centre.
 * It then shrinks the rectangle to that screen and moves it inside.
 */
#include "ui/OvWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect TOvWindowPlacement::NormalRect() const {
  // A window never shown, or shown normal, has its normal rectangle as its geometry.
  const QRect normal = fWindow->normalGeometry();
  // A maximised, minimised or full-screen window keeps its normal rectangle apart; otherwise its
  // current geometry is the normal one.
  return normal.isValid() &&
                 (fWindow->isMaximized() || fWindow->isMinimized() || fWindow->isFullScreen())
             ? normal
             : fWindow->geometry();
}

TKvWindowState TOvWindowPlacement::State() const {
  if (fWindow->isMinimized()) return TKvWindowState::Minimised;
  if (fWindow->isMaximized()) return TKvWindowState::Maximised;
  return TKvWindowState::Normal;
}

QSize TOvWindowPlacement::Size() const {
  return fWindow->size();
}

QRect TOvWindowPlacement::DesktopRect() const {
  QRect desktop;
  // The union of every screen's full geometry, which also covers any gaps between screens.
  for (const QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
  return desktop;
}

QRect TOvWindowPlacement::FitOnScreens(const QRect& rect, const std::vector<QRect>& screens) {
  // With no screens or an invalid rectangle, the rectangle is returned unchanged.
  if (screens.empty() || !rect.isValid()) return rect;
  const QRect* best = nullptr;
  // Starting below zero makes the first screen win even with no overlap, so best is set before it
  // is used.
  qint64 bestOverlap = -1;
  qint64 bestDistance = 0;
  for (const QRect& screen : screens) {
    const QRect overlap = screen & rect;
    const qint64 area = overlap.isEmpty() ? 0 : qint64{overlap.width()} * overlap.height();
    const QPoint d = screen.center() - rect.center();
    const qint64 distance = qint64{d.x()} * d.x() + qint64{d.y()} * d.y();
    // Example: a rectangle lying off both screens overlaps each with area 0, so the screen whose
    // centre is nearer wins.
    if (area > bestOverlap || (area == bestOverlap && distance < bestDistance)) {
      best = &screen;
      bestOverlap = area;
      bestDistance = distance;
    }
  }
  // Shrinking first lets the moves below bring both opposite edges inside the screen.
  QRect fitted(rect.topLeft(), QSize(std::min(rect.width(), best->width()),
                                     std::min(rect.height(), best->height())));
  // Left and top are applied last, so when a side still sticks out, the top-left corner stays on
  // the screen.
  if (fitted.right() > best->right()) fitted.moveRight(best->right());
  if (fitted.bottom() > best->bottom()) fitted.moveBottom(best->bottom());
  if (fitted.left() < best->left()) fitted.moveLeft(best->left());
  if (fitted.top() < best->top()) fitted.moveTop(best->top());
  return fitted;
}

void TOvWindowPlacement::SetNormalRect(const QRect& rect) {
  const Qt::WindowStates states = fWindow->windowState();
  // The geometry is set with no state, so it becomes the normal rectangle; the saved states are
  // then applied again.
  fWindow->setWindowState(Qt::WindowNoState);
  std::vector<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens.push_back(screen->availableGeometry());
  fWindow->setGeometry(FitOnScreens(rect, screens));
  fWindow->setWindowState(states);
}

void TOvWindowPlacement::SetState(TKvWindowState state) {
  switch (state) {
    case TKvWindowState::Maximised:
      fWindow->setWindowState(Qt::WindowMaximized);
      break;
    case TKvWindowState::Minimised:
      fWindow->setWindowState(Qt::WindowMinimized);
      break;
    default:
      fWindow->setWindowState(Qt::WindowNoState);
      break;
  }
}

void TOvWindowPlacement::Centre() {
  // Falls back to the primary screen when the window has no screen yet.
  const QScreen* screen = fWindow->screen() ? fWindow->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = fWindow->geometry();
  frame.moveCenter(screen->availableGeometry().center());
  fWindow->move(frame.topLeft());
}

#include "ui/OvWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect TOvWindowPlacement::NormalRect() const {
  // A window never shown, or shown normal, has its normal rectangle as its geometry.
  const QRect normal = fWindow->normalGeometry();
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
  for (const QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
  return desktop;
}

void TOvWindowPlacement::SetNormalRect(const QRect& rect) {
  const Qt::WindowStates states = fWindow->windowState();
  fWindow->setWindowState(Qt::WindowNoState);
  fWindow->setGeometry(rect);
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
  const QScreen* screen = fWindow->screen() ? fWindow->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = fWindow->geometry();
  frame.moveCenter(screen->availableGeometry().center());
  fWindow->move(frame.topLeft());
}

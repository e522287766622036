/*
 * Turns a view's raw mouse and wheel events into drags, pans, zooms and double clicks, leaving
 * what they mean in values to the view's hooks. A press records the button and the drag's origin.
 * Each move then either redraws the rubber band (left) or pans by the change in values (right).
 * Releasing that same button ends the drag, and for a left drag the offset from the origin picks
 * zoom, undo or nothing.
 */
#include "ui/OvMouseGestures.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

bool TOvMouseGestures::GesturePress(const QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  if (button != Qt::LeftButton && button != Qt::RightButton) return false;
  fButton = button;
  // The origin stays in whole pixels for the band and the drag kind, while fLast keeps the exact
  // position so panning can map it to values on each move.
  fOrigin = event->position().toPoint();
  fLast = event->position();
  return true;
}

bool TOvMouseGestures::GestureMove(const QMouseEvent* event) {
  if (fButton == Qt::LeftButton) {
    GestureShowBand(event->position().toPoint());
    return true;
  }
  if (fButton == Qt::RightButton) {
    // Both points are mapped before fLast moves on, so the pan is the value change since the
    // previous move: if the value under the mouse goes from 10 to 12, the view pans by -2.
    const QPointF from = GestureValueAt(fLast), to = GestureValueAt(event->position());
    fLast = event->position();
    GesturePan(from.x() - to.x(), from.y() - to.y());
    return true;
  }
  return false;
}

bool TOvMouseGestures::GestureRelease(const QMouseEvent* event) {
  // Releasing a different button while a drag runs is not taken, so the view passes it on.
  if (fButton == Qt::NoButton || event->button() != fButton) return false;
  const Qt::MouseButton button = fButton;
  fButton = Qt::NoButton;
  if (button == Qt::LeftButton) {
    HideBand();
    const QPoint end = event->position().toPoint();
    switch (GestureDragKind(end - fOrigin)) {
      case EDrag::Zoom:
        GestureZoom(fOrigin, end);
        break;
      case EDrag::UndoZoom:
        GestureUndoZoom();
        break;
      case EDrag::None:
        break;
    }
  }
  return true;
}

void TOvMouseGestures::GestureDoubleClick(const QMouseEvent* event) {
  HideBand();
  fButton = Qt::NoButton;
  GestureDoubleClicked(event->button());
}

bool TOvMouseGestures::GestureWheel(const QWheelEvent* event) {
  // A wheel reporting 120 gives 1 notch and -240 gives -2; a turn with no vertical part gives 0
  // and never reaches the hook.
  const double notches = event->angleDelta().y() / 120.0;
  return notches != 0 && GestureWheelZoom(event->position(), notches);
}

void TOvMouseGestures::GestureShowBand(const QPoint& pos) {
  // The band is made on the first left drag and is reused after that.
  if (fBand == nullptr) fBand = new QRubberBand(QRubberBand::Rectangle, fView);
  fBand->setGeometry(GestureBand(fOrigin, pos));
  fBand->show();
}

TOvMouseGestures::EDrag TOvMouseGestures::GestureDragKind(const QPoint& delta) const {
  // A drag of (3, 0) moves 3 pixels, under the limit of 4, so it does nothing; (10, -5) undoes,
  // because y is not positive.
  if (delta.manhattanLength() < kDragMinPixels) return EDrag::None;
  return delta.x() > 0 && delta.y() > 0 ? EDrag::Zoom : EDrag::UndoZoom;
}

void TOvMouseGestures::HideBand() {
  if (fBand != nullptr) fBand->hide();
}

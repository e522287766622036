#pragma once
// The mouse gestures the zoomable views share, apart from what they mean in values:
//
// - Left drag: a rubber band; on release, zoom to it or undo the last zoom, as the view decides
//   from the drag's direction (a drag shorter than kDragMinPixels does neither).
// - Right drag: scroll by the change of the values under the mouse since the last move.
// - Wheel: zoom about the point under the cursor, where the view takes it.
// - Double click: reported to the view; it ends any drag.
//
// A view derives from its Qt widget class and from this one, forwards its mouse events to the
// Gesture… calls and answers the hooks with its own mapping from pixels to values.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <Qt>

class QMouseEvent;
class QRubberBand;
class QWheelEvent;
class QWidget;

class TOvMouseGestures {
 public:
  // A drag shorter than this many pixels neither zooms nor undoes.
  static constexpr int kDragMinPixels = 4;

  // What a finished left drag asks for.
  enum class EDrag { None, Zoom, UndoZoom };

  explicit TOvMouseGestures(QWidget* view) : fView(view) {}
  virtual ~TOvMouseGestures() = default;
  TOvMouseGestures(const TOvMouseGestures&) = delete;
  TOvMouseGestures& operator=(const TOvMouseGestures&) = delete;

 protected:
  // Each returns true where the event belonged to a gesture, false where the view passes it on.
  // A left or right press starts a drag.
  bool GesturePress(const QMouseEvent* event);
  // Moves the band or scrolls while a drag runs.
  bool GestureMove(const QMouseEvent* event);
  // The release of the button that started the drag ends it.
  bool GestureRelease(const QMouseEvent* event);
  // Ends any drag and reports the double click.
  void GestureDoubleClick(const QMouseEvent* event);
  // A wheel turn, in notches of 120 eighths of a degree.
  bool GestureWheel(const QWheelEvent* event);

  // Shows the band from the drag's origin to `pos`.
  void GestureShowBand(const QPoint& pos);
  QPoint GestureOrigin() const { return fOrigin; }

  // ---- hooks: the view's mapping ----
  // The values under a view position.
  virtual QPointF GestureValueAt(const QPointF& pos) const = 0;
  // The band shown while dragging from `origin` to `pos`.
  virtual QRect GestureBand(const QPoint& origin, const QPoint& pos) const {
    return QRect(origin, pos).normalized();
  }
  // Down and to the right zooms, any other direction undoes.
  virtual EDrag GestureDragKind(const QPoint& delta) const;
  virtual void GestureZoom(const QPoint& from, const QPoint& to) = 0;
  virtual void GestureUndoZoom() = 0;
  // Scroll so that the values under the mouse follow it (dx, dy in values).
  virtual void GesturePan(double dx, double dy) = 0;
  virtual void GestureDoubleClicked(Qt::MouseButton button) = 0;
  // False where the view does not zoom with the wheel at `pos`.
  virtual bool GestureWheelZoom(const QPointF& pos, double notches) {
    (void)pos;
    (void)notches;
    return false;
  }

 private:
  void HideBand();

  QWidget* fView = nullptr;
  QRubberBand* fBand = nullptr;  // made on first use, a child of the view
  Qt::MouseButton fButton = Qt::NoButton;
  QPoint fOrigin;
  QPointF fLast;
};

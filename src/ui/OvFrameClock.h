#pragma once
// The frame clock of a page: it brings the page's widgets up to date with its data at most
// once per interval of wall time, whatever the rate of the messages that change the data.
//
// A page takes every message into its own data at once (cheaply) and then calls Request. The
// clock draws at once when the last frame is at least an interval old (a first message after
// a pause shows without delay); otherwise one frame is drawn when the interval has passed,
// with all that arrived in between. A page that is not on screen does no display work: its
// frame waits and is drawn when the page is shown.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

class TOvFrameClock : public QObject {
  Q_OBJECT
 public:
  // Ten frames a second: live values stay readable and a chart still moves smoothly.
  static constexpr int kDefaultIntervalMs = 100;

  // `view` is the widget whose visibility decides whether frames are drawn; `draw` brings the
  // widgets up to date.
  TOvFrameClock(QWidget* view, std::function<void()> draw, int intervalMs = kDefaultIntervalMs);

  // The data changed: draws now or at the next frame (see above).
  void Request();
  // Draws now if a frame is waiting and the view is on screen.
  void Flush();
  // A frame waits to be drawn.
  bool Pending() const { return fPending; }
  int IntervalMs() const { return fIntervalMs; }
  // Frames drawn so far.
  int Frames() const { return fFrames; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Draw();

  QWidget* fView;
  std::function<void()> fDraw;
  int fIntervalMs;
  QTimer fTimer;
  QElapsedTimer fLastFrame;
  bool fPending = false;
  int fFrames = 0;
};

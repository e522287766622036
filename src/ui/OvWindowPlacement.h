#pragma once
// A top-level widget seen as a window whose placement the application settings remember and
// restore (WindowStore, WindowApply). Rectangles are the widget's client geometry in screen
// pixels, so a stored placement restores the same client area.

#include <QRect>
#include <vector>

#include "framework/KvAppWindow.h"

class QWidget;

class TOvWindowPlacement : public TKvAppWindow {
 public:
  explicit TOvWindowPlacement(QWidget* window) : fWindow(window) {}

  QRect NormalRect() const override;
  TKvWindowState State() const override;
  QSize Size() const override;
  QRect DesktopRect() const override;
  void SetNormalRect(const QRect& rect) override;
  void SetState(TKvWindowState state) override;
  void Centre() override;

  // A remembered rectangle moved (and shrunk where needed) to lie wholly on the available area
  // of one screen: the one it overlaps most, or the nearest when it is on none (a monitor
  // unplugged since, a gap between monitors, the area of a task bar).
  static QRect FitOnScreens(const QRect& rect, const std::vector<QRect>& screens);

 private:
  QWidget* fWindow = nullptr;
};

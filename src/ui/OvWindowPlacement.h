#pragma once
// A top-level widget seen as a window whose placement the application settings remember and
// restore (WindowStore, WindowApply). Rectangles are the widget's client geometry in screen
// pixels, so a stored placement restores the same client area.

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

 private:
  QWidget* fWindow;
};

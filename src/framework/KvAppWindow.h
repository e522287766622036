#pragma once
// What the settings store needs of a top-level window to remember and restore its placement.
// The user interface implements it for its windows; tests fake it.

#include <QRect>
#include <QSize>
#include <QString>

enum class TKvWindowState { Normal = 0, Minimised = 1, Maximised = 2 };

// One remembered window placement.
struct TKvAppWindowInfo {
  QString Id;  // upper case
  bool Valid = false;
  int Top = 0;
  int Left = 0;
  int Width = 0;
  int Height = 0;
  int State = 0;  // TKvWindowState
};

class TKvAppWindow {
 public:
  virtual ~TKvAppWindow() = default;
  // The rectangle the window has when neither minimised nor maximised, in screen pixels.
  virtual QRect NormalRect() const = 0;
  virtual TKvWindowState State() const = 0;
  // The window's current size.
  virtual QSize Size() const = 0;
  // The bounding rectangle of all screens.
  virtual QRect DesktopRect() const = 0;
  // Gives the window an explicit position and this normal rectangle, without showing it.
  virtual void SetNormalRect(const QRect& rect) = 0;
  virtual void SetState(TKvWindowState state) = 0;
  // Makes the window open centred on the screen.
  virtual void Centre() = 0;
};

#pragma once
// The program's logo: a beacon on the sea bed sending acoustic rings. Drawn in code so that the
// tool bar and the window icon need no image plug-in; apps/orvanetools/orvanetools.svg is the
// same drawing for the desktop.

#include <QPixmap>
#include <QRectF>

class QPainter;

class TOvLogo {
 public:
  TOvLogo() = delete;
  // Draws the logo scaled into rect (a square of the 64 x 64 design).
  static void Paint(QPainter& painter, const QRectF& rect);
  // The logo as a square picture of the given size.
  static QPixmap Pixmap(int size);
};

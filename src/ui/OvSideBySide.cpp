/*
 * Holds two widgets that sit side by side while the width allows and stack top to bottom
 * otherwise. On each resize it compares the width with the sum of both minimum widths plus the
 * spacing. It switches the layout direction only when that choice changes, then asks for a new
 * geometry, because the height it needs depends on the arrangement.
 */
#include "ui/OvSideBySide.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <algorithm>

TOvSideBySide::TOvSideBySide(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent), fFirst(first), fSecond(second) {
  fLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->addWidget(fFirst);
  fLayout->addWidget(fSecond);
  // The stretch after the two widgets keeps them at their own size on the left instead of
  // spreading across the width.
  fLayout->addStretch(1);
}

bool TOvSideBySide::Stacked() const {
  return fLayout->direction() == QBoxLayout::TopToBottom;
}

int TOvSideBySide::SideBySideWidth() const {
  return fFirst->minimumSizeHint().width() + fLayout->spacing() +
         fSecond->minimumSizeHint().width();
}

// The minimum width is only the wider of the two, since the pair can always stack. The height
// follows the current arrangement.
QSize TOvSideBySide::minimumSizeHint() const {
  const QSize a = fFirst->minimumSizeHint();
  const QSize b = fSecond->minimumSizeHint();
  const int height =
      Stacked() ? a.height() + fLayout->spacing() + b.height() : std::max(a.height(), b.height());
  return {std::max(a.width(), b.width()), height};
}

void TOvSideBySide::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const auto direction =
      width() >= SideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  // An unchanged direction returns early, so geometry is not updated on every resize.
  if (direction == fLayout->direction()) return;
  fLayout->setDirection(direction);
  // The height it needs changed with the arrangement.
  updateGeometry();
}

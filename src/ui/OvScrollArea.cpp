/*
 * Wraps a page in a frameless, resizable scroll area that shows the page's own background.
 */
#include "ui/OvScrollArea.h"

#include <QFrame>
#include <QScrollArea>

QScrollArea* OvNewScrollArea(QWidget* content) {
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The page's own background, not the viewport's base colour.
  area->setBackgroundRole(content->backgroundRole());
  // Neither the viewport nor the content fills its background, so the area's role colour shows
  // through.
  area->viewport()->setAutoFillBackground(false);
  area->setWidget(content);
  content->setAutoFillBackground(false);
  return area;
}

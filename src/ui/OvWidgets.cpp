#include "ui/OvWidgets.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>

QLabel* OvBoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* OvWrapLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QLabel* OvAddRow(QGridLayout* grid, const QString& caption, QWidget* control, int captionWidth) {
  const int row = grid->rowCount();
  auto* label = new QLabel(caption, grid->parentWidget());
  if (captionWidth > 0) label->setFixedWidth(captionWidth);
  grid->addWidget(label, row, 0);
  grid->addWidget(control, row, 1);
  return label;
}

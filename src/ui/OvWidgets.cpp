/*
 * Small builders for labels, buttons, grid rows and plain widget rows. The grid helpers append at
 * rowCount, so the order of the calls is the order of the rows.
 */
#include "ui/OvWidgets.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

QPushButton* OvOnClick(QPushButton* button, const QString& hint, const QObject* context,
                       std::function<void()> onClick) {
  if (!hint.isEmpty()) button->setToolTip(hint);
  // With context as receiver, the connection ends when context is destroyed.
  QObject::connect(button, &QPushButton::clicked, context, std::move(onClick));
  return button;
}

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
  // rowCount is the next free row, so each call lands below the previous one.
  const int row = grid->rowCount();
  auto* label = new QLabel(caption, grid->parentWidget());
  if (captionWidth > 0) label->setFixedWidth(captionWidth);
  grid->addWidget(label, row, 0);
  grid->addWidget(control, row, 1);
  return label;
}

QGridLayout* OvBoxGrid(QGroupBox* box, std::initializer_list<QWidget*> across) {
  auto* grid = new QGridLayout(box);
  int row = 0;
  // Each widget gets its own row from 0 and spans both columns, so later OvAddRow calls land below
  // them.
  for (QWidget* widget : across) grid->addWidget(widget, row++, 0, 1, 2);
  return grid;
}

void OvAddLast(QGridLayout* grid, QWidget* control) {
  grid->addWidget(control, grid->rowCount(), 1);
  // After addWidget, rowCount is one past the control's row. The stretch therefore goes to an
  // empty row beneath it and takes the spare height.
  grid->setRowStretch(grid->rowCount(), 1);
}

QWidget* OvWidgetRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) layout->addWidget(widget);
  // The trailing stretch packs the widgets against the left edge.
  layout->addStretch(1);
  return row;
}

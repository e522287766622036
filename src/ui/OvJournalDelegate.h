#pragma once
// The journal grid's cells: one line of text, elided at the right, in the row's colours and the
// cell's font. Drawn straight with the painter: the style's item drawing lays each text out
// twice (to place it and to draw it), and the grid repaints every row it shows whenever it
// scrolls to a new entry. Cells the short way cannot draw alike (several lines, focus, selection)
// go to the style.

#include <QStyledItemDelegate>

class TOvJournalDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

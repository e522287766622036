#pragma once
// The journal grid's cells: one line of text, elided at the right, in the row's colours and the
// cell's font. Drawn straight with the painter from laid-out texts kept between paints: the
// grid repaints every row it shows whenever it scrolls to a new entry, and the style's item
// drawing lays each text out twice per paint. Cells the short way cannot draw alike (several
// lines, focus, selection) go to the style.

#include <QHash>
#include <QStaticText>
#include <QString>
#include <QStyledItemDelegate>

class TOvJournalDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Most laid-out texts kept: a few screens of rows; all are dropped when it is reached.
  static constexpr int kLayoutsKept = 2000;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  // The text elided to `width` and laid out in `font`, made once.
  const QStaticText& Layout(const QString& text, const QFont& font, Qt::TextElideMode mode,
                            int width) const;

  mutable QHash<QString, QStaticText> fLayouts;
};

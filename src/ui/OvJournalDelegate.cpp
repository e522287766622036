/*
 * Paints journal cells with a shortcut: a cell that is plain (not selected, focused or being
 * edited, with no check box, icon, wrapping or line break) is filled and drawn directly from a
 * cached QStaticText, and every other cell goes to QStyledItemDelegate::paint. Layout keeps the
 * elided, prepared texts in fLayouts, keyed by everything that changes the result, so repainting
 * the same rows reuses the earlier layouts.
 */
#include "ui/OvJournalDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

void TOvJournalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const bool plain =
      !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing)) &&
      !(opt.features & (QStyleOptionViewItem::HasCheckIndicator |
                        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText)) &&
      !opt.text.contains(QLatin1Char('\n'));
  // The fallback is handed the caller's untouched option, so the base class runs its own
  // initStyleOption.
  if (!plain) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QWidget* widget = opt.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  painter->save();
  // The clip keeps a long or badly aligned text inside its own cell.
  painter->setClipRect(opt.rect);
  if (opt.backgroundBrush.style() != Qt::NoBrush) {
    painter->setBrushOrigin(opt.rect.topLeft());
    painter->fillRect(opt.rect, opt.backgroundBrush);
  }
  if (!opt.text.isEmpty()) {
    // Palette group: a disabled item uses Disabled, and an enabled item in a window that is not
    // active uses Inactive.
    QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
      group = QPalette::Inactive;
    // The text is inset by the style's focus-frame margin plus one pixel on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    // The reference is used before Layout is called again, because a later clear or insert may
    // drop or move the stored entry.
    const QStaticText& layout = Layout(opt.text, opt.font, opt.textElideMode, textRect.width());
    const QSizeF size = layout.size();
    qreal x = textRect.left();
    // QRect::right() is left + width - 1, hence the +1. For a text rect at x 0 with width 100,
    // right() is 99, so a text 40 wide starts at 60.
    if (opt.displayAlignment & Qt::AlignRight)
      x = textRect.right() + 1 - size.width();
    else if (opt.displayAlignment & Qt::AlignHCenter)
      x = textRect.left() + (textRect.width() - size.width()) / 2;
    qreal y = textRect.top();
    if (opt.displayAlignment & Qt::AlignVCenter)
      y = textRect.top() + (textRect.height() - size.height()) / 2;
    else if (opt.displayAlignment & Qt::AlignBottom)
      y = textRect.bottom() + 1 - size.height();
    painter->setPen(opt.palette.color(group, QPalette::Text));
    painter->setFont(opt.font);
    painter->drawStaticText(QPointF(x, y), layout);
  }
  painter->restore();
}

const QStaticText& TOvJournalDelegate::Layout(const QString& text, const QFont& font,
                                              Qt::TextElideMode mode, int width) const {
  // Width, elide mode and font all change the elided result, so each is part of the key. The same
  // text at another column width is stored as a separate entry.
  const QString key = QString::number(width) + QLatin1Char('|') + QString::number(mode) +
                      QLatin1Char('|') + font.key() + QLatin1Char('|') + text;
  auto found = fLayouts.constFind(key);
  if (found != fLayouts.constEnd()) return *found;
  // The cache is not trimmed one entry at a time: once it reaches kLayoutsKept it is emptied and
  // fills again from the rows painted next.
  if (fLayouts.size() >= kLayoutsKept) fLayouts.clear();
  QStaticText layout(QFontMetrics(font).elidedText(text, mode, width));
  layout.setTextFormat(Qt::PlainText);
  layout.prepare(QTransform(), font);
  return *fLayouts.insert(key, layout);
}

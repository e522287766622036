#pragma once
// Column widths for the beacon grids: at least the designed pixels, and wide enough for the
// longest text the column shows in the grid's font (plus the cell's padding and, for a
// column with a colour square before its text, the square).

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

inline int OvColumnWidthFor(const QAbstractItemView* view, int designed, const QString& sample,
                            int decoration = 0) {
  constexpr int kCellPadding = 16;
  const int text = QFontMetrics(view->font()).horizontalAdvance(sample);
  return std::max(designed, text + kCellPadding + decoration);
}

/*
 * Thins a history to at most two points per column, keeping each column's smallest and largest
 * sample in the order they occur, so peaks and troughs survive at any history length.
 */
#include "ui/OvStripChartThin.h"

#include <algorithm>

#include "ui/OvStripChartHistory.h"

void OvStripChartThin(const TOvStripChartHistory& history, int columns, QList<QPointF>& points,
                      double xOffset) {
  const int count = history.Count();
  columns = std::max(columns, 1);
  points.clear();
  // At two samples per column or fewer, every sample is drawn and nothing is lost.
  if (count <= 2 * columns) {
    points.reserve(count);
    for (int i = 0; i < count; ++i) points.append(QPointF(i + xOffset, history.At(i)));
    return;
  }
  points.reserve(2 * columns);
  for (int c = 0; c < columns; ++c) {
    // Column c holds the samples [lo, hi); every column has at least two of them.
    const int lo = static_cast<int>(static_cast<long long>(c) * count / columns);
    const int hi = static_cast<int>(static_cast<long long>(c + 1) * count / columns);
    int iMin = lo, iMax = lo;
    float vMin = history.At(lo), vMax = vMin;
    for (int i = lo + 1; i < hi; ++i) {
      const float v = history.At(i);
      if (v < vMin) {
        vMin = v;
        iMin = i;
      }
      if (v > vMax) {
        vMax = v;
        iMax = i;
      }
    }
    // Drawing the earlier extreme first keeps the line's direction within the column.
    const bool minFirst = iMin <= iMax;
    points.append(QPointF(lo + xOffset, minFirst ? vMin : vMax));
    points.append(QPointF(hi - 1 + xOffset, minFirst ? vMax : vMin));
  }
}

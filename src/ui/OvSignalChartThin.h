#pragma once
// The points a chart is given for a run of samples: a line series costs time for every point
// on every change, so a chart gets at most two points per pixel column of the samples it
// shows. While the run has at most two samples per column every sample is drawn as it is;
// beyond that each column is drawn as its smallest and largest sample, in the order they
// occur, at their own sample indices.

#include <QList>
#include <QPointF>
#include <algorithm>

// Fills `points` (replacing its contents) with samples `first` to `last` (inclusive) of
// `valueAt(i)`, at x = i, over `columns` pixel columns (below 1 counts as 1). Nothing when
// last < first.
template <class TValueAt>
void OvSignalChartThin(int first, int last, int columns, TValueAt valueAt, QList<QPointF>& points) {
  points.clear();
  if (last < first) return;
  const long long count = static_cast<long long>(last) - first + 1;
  columns = std::max(columns, 1);
  if (count <= 2LL * columns) {
    points.reserve(static_cast<qsizetype>(count));
    for (int i = first; i <= last; ++i) points.append(QPointF(i, valueAt(i)));
    return;
  }
  points.reserve(2 * columns);
  for (int c = 0; c < columns; ++c) {
    // Column c holds the samples [lo, hi); each has at least two.
    const int lo = first + static_cast<int>(c * count / columns);
    const int hi = first + static_cast<int>((c + 1) * count / columns);
    int iMin = lo, iMax = lo;
    double vMin = valueAt(lo), vMax = vMin;
    for (int i = lo + 1; i < hi; ++i) {
      const double v = valueAt(i);
      if (v < vMin) {
        vMin = v;
        iMin = i;
      } else if (v > vMax) {
        vMax = v;
        iMax = i;
      }
    }
    if (iMin <= iMax) {
      points.append(QPointF(iMin, vMin));
      points.append(QPointF(iMax, vMax));
    } else {
      points.append(QPointF(iMax, vMax));
      points.append(QPointF(iMin, vMin));
    }
  }
}

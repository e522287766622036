#pragma once
// The view of a strip-chart history that a chart is given to draw.
//
// A line series costs time for every point on every change, so a chart is never handed more
// than two points per pixel column of its plot: while the history has at most two samples per
// column every sample is drawn as it is; beyond that each column is drawn as its smallest and
// largest sample, in the order they occur. The samples of a column are fixed by the column's
// index alone, and the two points of a column sit at its first and last sample index, so the
// x positions of the view do not move from one sample to the next.

#include <QList>
#include <QPointF>

class TOvStripChartHistory;

// Fills `points` (replacing its contents) with the view of `history` over `columns` pixel
// columns; sample i is at x = i + xOffset. A column count below 1 counts as 1.
void OvStripChartThin(const TOvStripChartHistory& history, int columns, QList<QPointF>& points,
                      double xOffset = 0.0);

#pragma once
// Lines that a chart draws itself over its plot area, in place of a line series of the chart
// library: such a series builds an outline of its whole line for its mouse test on every
// change, which costs several times the drawing. The series stays in the chart, empty, for its
// name, pen, legend entry and visibility.

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPen;
class QValueAxis;

// Draws `points` (axis values) as line segments in `pen` within `plot` (the plot area in the
// painter's coordinates), for the axes `x` and `y` as they are now (a reversed value axis grows
// downwards). `segments` is a buffer the caller keeps from one drawing to the next.
void OvDrawChartLine(QPainter* painter, const QRectF& plot, const QValueAxis& x,
                     const QValueAxis& y, const QList<QPointF>& points, const QPen& pen,
                     QList<QLineF>& segments);

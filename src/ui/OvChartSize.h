#pragma once
// The smallest plot area of a chart at which its axis titles, tick labels and legend still show
// in full: below it Qt Charts elides every label to "…". Counted in text lines and characters
// of the chart's font, so it follows the font and the display scale.

#include <QFontMetrics>
#include <QSize>

inline QSize OvChartMinimumSize(const QFontMetrics& metrics, int lines = 14) {
  return {metrics.averageCharWidth() * 32, metrics.height() * lines};
}

#include "ui/OvPlanPlotSeries.h"

#include <algorithm>

TOvPlanPlotSeries::TOvPlanPlotSeries(EOvPlanPlotKind kind, const QString& title,
                                     const QColor& color, int capacity)
    : fKind(kind), fTitle(title), fColor(color), fCapacity(std::max(capacity, 1)) {}

void TOvPlanPlotSeries::Add(const QPointF& point, const QString& label) {
  if (fCount < fCapacity) {
    // The ring only turns once full, so until then the next slot is the end.
    fPoints.push_back(point);
    fLabels.push_back(label);
    ++fCount;
    return;
  }
  fPoints[Slot(0)] = point;
  fLabels[Slot(0)] = label;
  fStart = (fStart + 1) % fCapacity;
}

void TOvPlanPlotSeries::Clear() {
  fPoints.clear();
  fLabels.clear();
  fStart = 0;
  fCount = 0;
}

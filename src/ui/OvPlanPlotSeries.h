#pragma once
// One series of a plan-view plot: points in the order added, each with an optional label, and
// how they are drawn (a line through them, or a dot at each). A series may hold at most a
// given number of points; adding to a full series drops the oldest, in constant time (the
// points live in a ring, nothing is moved).

#include <QColor>
#include <QPointF>
#include <QString>
#include <vector>

enum class EOvPlanPlotKind { Line, Points };

class TOvPlanPlotSeries {
 public:
  // `capacity` below 1 counts as 1.
  TOvPlanPlotSeries(EOvPlanPlotKind kind, const QString& title, const QColor& color, int capacity);

  EOvPlanPlotKind Kind() const { return fKind; }
  const QString& Title() const { return fTitle; }
  const QColor& Color() const { return fColor; }
  int Capacity() const { return fCapacity; }
  bool Visible() const { return fVisible; }
  void SetVisible(bool value) { fVisible = value; }
  // Pen width of a line, in pixels.
  int LineWidth() const { return fLineWidth; }
  void SetLineWidth(int value) { fLineWidth = value; }
  // Diameter of a dot, in pixels.
  int PointSize() const { return fPointSize; }
  void SetPointSize(int value) { fPointSize = value; }

  int Count() const { return fCount; }
  // Point i, 0 the oldest; i must be in 0..Count()-1.
  QPointF Point(int i) const { return fPoints[Slot(i)]; }
  const QString& Label(int i) const { return fLabels[Slot(i)]; }
  // Appends; a full series first drops its oldest point.
  void Add(const QPointF& point, const QString& label = QString());
  void Clear();

 private:
  size_t Slot(int i) const { return static_cast<size_t>((fStart + i) % fCapacity); }

  EOvPlanPlotKind fKind;
  QString fTitle;
  QColor fColor;
  int fCapacity;
  bool fVisible = true;
  int fLineWidth = 2;
  int fPointSize = 8;
  std::vector<QPointF> fPoints;
  std::vector<QString> fLabels;
  int fStart = 0;
  int fCount = 0;
};

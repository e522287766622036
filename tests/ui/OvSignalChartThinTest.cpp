#include "ui/OvSignalChartThin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<QPointF> Thin(const std::vector<double>& v, int first, int last, int columns) {
  QList<QPointF> points{QPointF(-1, -1)};  // replaced, not appended to
  OvSignalChartThin(
      first, last, columns, [&](int i) { return v[size_t(i)]; }, points);
  return std::vector<QPointF>(points.begin(), points.end());
}

TEST(OvSignalChartThinTest, FewSamplesAreDrawnAsTheyAre) {
  const std::vector<double> v = {5, 1, 4, 2, 3};
  EXPECT_EQ(Thin(v, 0, 4, 3), (std::vector<QPointF>{{0, 5}, {1, 1}, {2, 4}, {3, 2}, {4, 3}}));
  // Three samples in one column: its minimum and then its maximum.
  EXPECT_EQ(Thin(v, 1, 3, 1), (std::vector<QPointF>{{1, 1}, {2, 4}}));
  EXPECT_TRUE(Thin(v, 3, 2, 10).empty());
  EXPECT_EQ(Thin(v, 2, 2, 0), (std::vector<QPointF>{{2, 4}}));
}

TEST(OvSignalChartThinTest, ManySamplesKeepEachColumnsExtremesInOrder) {
  std::vector<double> v(1000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = double(i % 100);
  v[10] = -50;   // column 0: its minimum comes before its maximum
  v[150] = 500;  // column 1's maximum
  const auto points = Thin(v, 0, 999, 10);
  ASSERT_EQ(points.size(), 20u);
  EXPECT_EQ(points[0], QPointF(10, -50));
  EXPECT_EQ(points[1], QPointF(99, 99));
  EXPECT_EQ(points[2], QPointF(100, 0));
  EXPECT_EQ(points[3], QPointF(150, 500));
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i - 1].x(), points[i].x());
  // A run inside the samples keeps its own indices.
  const auto part = Thin(v, 500, 599, 20);
  ASSERT_EQ(part.size(), 40u);
  EXPECT_GE(part.front().x(), 500);
  EXPECT_LE(part.back().x(), 599);
}

}  // namespace

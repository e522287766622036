/*
 * Exercises the USBL signal page by turning synthetic reports into report lines, passing them
 * through Receive, and checking the processed-signal chart, the read-out fields and the baseline
 * and angle history chart. Report builds a triangular trace whose samples, threshold, crossing and
 * peak indices all derive from its arguments, so each expectation can be traced by hand. Send
 * draws the baseline chart right after each report. Only the refresh-interval test calls Receive
 * alone, so that it can watch the throttled redraw.
 */
#include "ui/OvAppPageUsblSignal.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>

#include "OvUsblTestSupport.h"
#include "UiTestUtil.h"
#include "ui/OvSignalChart.h"
#include "ui/OvSignalChartView.h"

namespace {

class OvAppPageUsblSignalTest : public OvUsblAppTest {
 protected:
  void SetUp() override {
    OvUsblAppTest::SetUp();
    fPage.reset(OvCreatePage<TOvAppPageUsblSignal>());
    fPage->resize(1200, 900);
    fPage->show();
    // Tests map data points to viewport pixels and count pixel columns, which needs the window
    // really exposed; a failed wait stops the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fPage.get()));
  }
  void TearDown() override {
    // FormDestroy runs while the page is still alive, and the page is deleted before the base
    // fixture's TearDown runs.
    fPage->FormDestroy();
    fPage.reset();
    OvUsblAppTest::TearDown();
  }

  // A report with a trace of `samples` samples rising to `peak` at the middle.
  static TOvUsblReport Report(int samples, float peak, int channels = 4, int baselines = 6) {
    TOvUsblReport r;
    auto& c = r.Correlation;
    for (int i = 0; i < samples; ++i) {
      // Worked example for 500 samples and peak 2500: i = 250 gives 2500, i = 125 gives 2500 × (1
      // − 125/500) = 1875, and i = 0 gives 1250. The trace therefore ends at half the peak rather
      // than at zero.
      c.Magnitude.push_back(peak * (1.0f - std::fabs(i - samples / 2.0f) / samples));
    }
    c.PeakAmplitude = peak;
    // The threshold is half the peak, so 1250 for a 2500 peak.
    c.DetectionThreshold = peak / 2;
    c.FirstCrossingPoint = static_cast<uint16_t>(samples / 4);
    // With zero samples Magnitude is empty, so the index is never read. The crossing and arrival
    // indices then stay 0, which lies outside the empty trace.
    c.FirstCrossingMag = samples > 0 ? c.Magnitude[static_cast<size_t>(samples / 4)] : 0;
    c.FirstArrivalPeak = static_cast<uint16_t>(samples / 2);
    // Channel strengths are 120.7, 130.7, 140.7 and 150.7 dB. Baselines are multiples of 10.125:
    // 10.125, 20.25, 30.375 and so on.
    for (int i = 0; i < channels; ++i) c.Channel.push_back({120.7f + i * 10});
    for (int i = 0; i < baselines; ++i) r.Baselines.push_back(10.125f * (i + 1));
    r.Azimuth = 45.5;
    r.Elevation = -12.3;
    r.FitError = 1.25f;
    return r;
  }
  // A report, with the baseline chart drawn at once rather than at its next refresh.
  void Send(const TOvUsblReport& r) {
    Receive(OvUsblReportLine(r));
    fPage->BaselineChartFlush();
  }
  QValueAxis* SignalX() const { return fPage->uSignalChart->AxisX(); }
  QValueAxis* SignalY() const { return fPage->uSignalChart->AxisY(); }
  static QPointF At(QXYSeries* s, int i) { return s->at(i); }

  std::unique_ptr<TOvAppPageUsblSignal> fPage;
};

TEST_F(OvAppPageUsblSignalTest, StartsEmptyWithItsChartsButtonsAndFields) {
  EXPECT_EQ(fPage->Caption(), "Usbl");
  EXPECT_EQ(fPage->grpSignal->title(), "Processed Signal");
  EXPECT_EQ(fPage->grpBaseline->title(), "Baseline Phase && Signal Angle");
  EXPECT_GE(fPage->grpBaseline->minimumHeight(), 200);
  EXPECT_EQ(fPage->uBaselineClearBtn->text(), "Clear Chart");
  EXPECT_EQ(fPage->uSignalAnglesBtn->text(), "Signal Angles");
  EXPECT_EQ(fPage->uHorizBaselinesBtn->text(), "Horiz Baselines");
  EXPECT_EQ(fPage->uVertBaselinesBtn->text(), "Vert Baselines");
  EXPECT_EQ(SignalX()->titleText(), "Sample Number");
  EXPECT_EQ(SignalY()->titleText(), "Signal Magnitude (x10^0)");
  EXPECT_EQ(fPage->uBaselineChart->AxisY()->titleText(), "Angle (Degrees)");
  EXPECT_EQ(fPage->uBaselineChart->AxisRight()->titleText(), "Fit Error");
  EXPECT_EQ(fPage->fMagnitudeSeries->name(), "Magnitude");
  EXPECT_EQ(fPage->fMagnitudeSeries->color(), QColor(0x00, 0x80, 0xFF));
  EXPECT_TRUE(fPage->MagnitudeMarkers());
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 0);
  // Every series on the signal chart must have a legend check box; the last test uses one to hide
  // a series.
  for (QAbstractSeries* s : fPage->uSignalChart->Chart()->series()) {
    ASSERT_NE(fPage->uSignalChart->LegendCheck(s), nullptr) << s->name().toStdString();
  }
  const char* titles[] = {"Basline 10", "Basline 20", "Basline 21", "Basline 30", "Basline 31",
                          "Basline 32", "Azimuth",    "Elevation",  "Fit Error"};
  const QRgb colors[] = {0xFA8072, 0x32CD32, 0x1E90FF, 0xB22222, 0x008000,
                         0x00008B, 0x8080C0, 0xFF80FF, 0xFF0000};
  // Series 0 to 5 are the six baselines and start visible. Series 6 to 8 (azimuth, elevation, fit
  // error) start hidden.
  for (int i = 0; i < TOvAppPageUsblSignal::serCount; ++i) {
    EXPECT_EQ(fPage->BaselineSeries(i)->name(), titles[i]);
    EXPECT_EQ(fPage->BaselineSeries(i)->color(), QColor(colors[i]));
    EXPECT_EQ(fPage->BaselineSeries(i)->isVisible(), i < 6);
    EXPECT_EQ(fPage->BaselinePoints(i).size(), 0);
  }
  // Before any data, the baseline chart's angle axis spans −180 to 180.
  EXPECT_EQ(fPage->uBaselineChart->AxisY()->min(), -180);
  EXPECT_EQ(fPage->uBaselineChart->AxisY()->max(), 180);
  EXPECT_EQ(fPage->uPeakMagnitudeEdit->text(), "0.000");
  EXPECT_EQ(fPage->uDetectSampleEdit->text(), "0");
  EXPECT_EQ(fPage->uChannelEdit[0]->text(), "N/A");
  // The channel bar runs from 90 to 173, and a missing channel leaves it at 90.
  EXPECT_EQ(fPage->uChannelBar[0]->minimum(), 90);
  EXPECT_EQ(fPage->uChannelBar[0]->maximum(), 173);
  EXPECT_EQ(fPage->uAzimuthEdit->text(), QString::fromUtf8("0.0 °"));
}

TEST_F(OvAppPageUsblSignalTest, PeakOf2500ScalesTheTraceByAThousand) {
  Send(Report(500, 2500));
  // log10(2500) ≈ 3.4 gives exponent 3, so the trace is divided by 1000. The peak then plots at
  // 2.5, and the axis top 2.625 is 2.5 × 1.05.
  EXPECT_EQ(fPage->SignalChartExponent(), 3);
  EXPECT_EQ(SignalY()->titleText(), "Signal Magnitude (x10^3)");
  EXPECT_FLOAT_EQ(fPage->SignalChartYMax(), 2.625f);
  EXPECT_DOUBLE_EQ(SignalY()->min(), 0);
  EXPECT_NEAR(SignalY()->max(), 2.625, 1e-6);
  // The X axis ends at samples − 1 = 499.
  EXPECT_DOUBLE_EQ(SignalX()->max(), 499);
  EXPECT_EQ(fPage->SignalChartXMax(), 499);
  const auto& mag = fPage->Correlation().Magnitude;
  QLineSeries* m = fPage->fMagnitudeSeries;
  ASSERT_EQ(m->count(), 500);  // fewer than two samples per pixel column: all drawn
  for (int i : {0, 123, 250, 499}) {
    EXPECT_EQ(At(m, i).x(), i);
    EXPECT_NEAR(At(m, i).y(), mag[size_t(i)] / 1000.0, 1e-9);
  }
  // The threshold line is two points spanning the whole trace, at 1250 / 1000 = 1.25.
  ASSERT_EQ(fPage->fThresholdSeries->count(), 2);
  EXPECT_EQ(At(fPage->fThresholdSeries, 0), QPointF(0, 1.25));
  EXPECT_EQ(At(fPage->fThresholdSeries, 1), QPointF(499, 1.25));
  ASSERT_EQ(fPage->fDetectionSeries->count(), 1);
  // The detection marker sits at FirstCrossingPoint = 500 / 4 = 125, and the peak marker at
  // FirstArrivalPeak = 250.
  EXPECT_EQ(At(fPage->fDetectionSeries, 0).x(), 125);
  EXPECT_NEAR(At(fPage->fDetectionSeries, 0).y(), mag[125] / 1000.0, 1e-9);
  ASSERT_EQ(fPage->fPeakSeries->count(), 1);
  EXPECT_EQ(At(fPage->fPeakSeries, 0).x(), 250);
  // Read-outs show the raw values, unscaled by the exponent; magnitudes have three decimals and
  // sample indices have none.
  EXPECT_EQ(fPage->uPeakMagnitudeEdit->text(), "2500.000");
  EXPECT_EQ(fPage->uDetectThresholdEdit->text(), "1250.000");
  EXPECT_EQ(fPage->uDetectSampleEdit->text(), "125");
  EXPECT_EQ(fPage->uDetectPeakEdit->text(), "250");
  // Twenty more reports with varying baselines give the baseline chart a visible history for the
  // screenshot, while the trace stays the same.
  for (int i = 0; i < 20; ++i) {
    TOvUsblReport more = Report(500, 2500);
    more.Baselines = {float(i * 9 - 90), float(i * 5), float(-i * 4), float(100 - i), 12, -60};
    Send(more);
  }
  // Lets pending events, paints included, run before the screenshot is taken.
  QCoreApplication::processEvents();
  SaveScreenshot(fPage.get(), "UsblSignalPage");
}

TEST_F(OvAppPageUsblSignalTest, PeakOfZeroGivesExponentZeroAndUnitAxes) {
  // A full report comes first, so the checks below prove that the empty report clears the previous
  // series and axes.
  Send(Report(500, 2500));
  TOvUsblReport r = Report(0, 0);
  Send(r);
  // A zero peak gives exponent 0 and axes of 0 to 1, not a range derived from the empty trace.
  EXPECT_EQ(fPage->SignalChartExponent(), 0);
  EXPECT_EQ(SignalY()->titleText(), "Signal Magnitude (x10^0)");
  EXPECT_DOUBLE_EQ(SignalY()->min(), 0);
  EXPECT_DOUBLE_EQ(SignalY()->max(), 1);
  EXPECT_DOUBLE_EQ(SignalX()->max(), 1);
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 0);
  EXPECT_EQ(fPage->fThresholdSeries->count(), 0);
  // Indices outside the trace draw no marker.
  EXPECT_EQ(fPage->fDetectionSeries->count(), 0);
  EXPECT_EQ(fPage->fPeakSeries->count(), 0);
  // A peak below one gives a negative exponent, truncated toward zero.
  Send(Report(10, 0.05f));
  // log10(0.05) ≈ −1.3 truncates to −1, so values are multiplied by 10. The peak plots at 0.5, and
  // the axis top is 0.5 × 1.05 = 0.525.
  EXPECT_EQ(fPage->SignalChartExponent(), -1);
  EXPECT_NEAR(SignalY()->max(), 0.525, 1e-6);
}

TEST_F(OvAppPageUsblSignalTest, MissingChannelsAndBaselinesShowNotAvailable) {
  struct Case {
    int Channels, Baselines;
    const char* Channel[4];
    int Bar[4];
    const char* Baseline[6];
  };
  // Channels are shown only with three or four present, each as far as present; two or none give
  // N/A on all four. Baselines fill in groups of three: three or five fill the first three fields,
  // six fill all, and two fill none. Bars truncate, so 120.7 shows as 120, and a missing channel
  // shows 90.
  const Case cases[] = {
      {3,
       3,
       {"120.7 dB", "130.7 dB", "140.7 dB", "N/A"},
       {120, 130, 140, 90},
       {"10.125", "20.250", "30.375", "N/A", "N/A", "N/A"}},
      {2,
       5,
       {"N/A", "N/A", "N/A", "N/A"},
       {90, 90, 90, 90},
       {"10.125", "20.250", "30.375", "N/A", "N/A", "N/A"}},
      {4,
       6,
       {"120.7 dB", "130.7 dB", "140.7 dB", "150.7 dB"},
       {120, 130, 140, 150},
       {"10.125", "20.250", "30.375", "40.500", "50.625", "60.750"}},
      {0,
       2,
       {"N/A", "N/A", "N/A", "N/A"},
       {90, 90, 90, 90},
       {"N/A", "N/A", "N/A", "N/A", "N/A", "N/A"}},
  };
  // The cases run in turn on one page, so each also checks that fields set by the previous report
  // are reset.
  for (const Case& c : cases) {
    Send(Report(20, 100, c.Channels, c.Baselines));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(fPage->uChannelEdit[size_t(i)]->text(), c.Channel[i]) << c.Channels << " ch " << i;
      EXPECT_EQ(fPage->uChannelBar[size_t(i)]->value(), c.Bar[i]) << c.Channels << " ch " << i;
    }
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(fPage->uBaselineEdit[size_t(i)]->text(), c.Baseline[i])
          << c.Baselines << " bl " << i;
    }
  }
  // Strengths beyond the bar's range fill it or leave it empty.
  TOvUsblReport r = Report(20, 100, 4, 6);
  // 200 and 173.9 clamp to the maximum 173, and 10 clamps to the minimum 90. The text still shows
  // the received 10.0 dB.
  r.Correlation.Channel = {{200.0f}, {10.0f}, {173.9f}, {90.0f}};
  Send(r);
  EXPECT_EQ(fPage->uChannelBar[0]->value(), 173);
  EXPECT_EQ(fPage->uChannelBar[1]->value(), 90);
  EXPECT_EQ(fPage->uChannelBar[2]->value(), 173);
  EXPECT_EQ(fPage->uChannelBar[3]->value(), 90);
  EXPECT_EQ(fPage->uChannelEdit[1]->text(), "10.0 dB");
}

TEST_F(OvAppPageUsblSignalTest, AzimuthIsShownAsReceivedAndPlottedWrapped) {
  TOvUsblReport r = Report(20, 100);
  r.Azimuth = 200;
  r.Elevation = 33.3;
  r.FitError = 0.125f;
  Send(r);
  EXPECT_EQ(fPage->uAzimuthEdit->text(), QString::fromUtf8("200.0 °"));
  EXPECT_EQ(fPage->uElevationEdit->text(), QString::fromUtf8("33.3 °"));
  EXPECT_EQ(fPage->uFitErrorEdit->text(), "0.125");
  // The text keeps 200, but the plotted history wraps into −180..180: 200 − 360 = −160.
  EXPECT_FLOAT_EQ(fPage->BaselineHistory(TOvAppPageUsblSignal::serAzimuth).Last(), -160.0f);
  // The angle series are hidden until "Signal Angles" shows them, with their points.
  QLineSeries* azimuth = fPage->BaselineSeries(TOvAppPageUsblSignal::serAzimuth);
  EXPECT_FALSE(azimuth->isVisible());
  QTest::mouseClick(fPage->uSignalAnglesBtn, Qt::LeftButton);
  ASSERT_TRUE(azimuth->isVisible());
  // After the click, the single report's point is present in the shown series.
  ASSERT_EQ(fPage->BaselinePoints(TOvAppPageUsblSignal::serAzimuth).size(), 1);
  EXPECT_NEAR(fPage->BaselinePoints(TOvAppPageUsblSignal::serAzimuth).at(0).y(), -160.0, 1e-4);
  EXPECT_NEAR(fPage->BaselinePoints(TOvAppPageUsblSignal::serElevation).at(0).y(), 33.3, 1e-4);
  EXPECT_NEAR(fPage->BaselinePoints(TOvAppPageUsblSignal::serFitError).at(0).y(), 0.125, 1e-6);
}

TEST_F(OvAppPageUsblSignalTest, ZoomIsKeptAcrossReportsAndDoubleClickRestoresTheTrace) {
  Send(Report(500, 2500));
  TOvSignalChartView* view = fPage->uSignalChart->View();
  // PositionOf maps data coordinates to viewport pixels. The drag therefore covers samples 100 to
  // 200 and scaled magnitudes 2.0 down to 0.5.
  const QPoint from = view->PositionOf(QPointF(100, 2.0));
  const QPoint to = view->PositionOf(QPointF(200, 0.5));
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view->viewport(), to);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
  ASSERT_TRUE(fPage->uSignalChart->Zoomed());
  const double xMin = SignalX()->min(), xMax = SignalX()->max();
  const double yMin = SignalY()->min(), yMax = SignalY()->max();
  // Pixel rounding allows a couple of samples of slack on the zoomed range.
  EXPECT_NEAR(xMin, 100, 2);
  EXPECT_NEAR(xMax, 200, 2);
  EXPECT_NEAR(yMax, 2.0, 0.05);
  // Only the samples in view (and one on each side) are given to the chart.
  EXPECT_LE(fPage->fMagnitudeSeries->count(), int(xMax - xMin) + 4);

  // A shorter, larger report keeps the zoomed window exactly. The Y title still follows the new
  // exponent: log10(90000) ≈ 4.95 gives 4.
  Send(Report(300, 90000));
  EXPECT_EQ(SignalX()->min(), xMin);
  EXPECT_EQ(SignalX()->max(), xMax);
  EXPECT_EQ(SignalY()->min(), yMin);
  EXPECT_EQ(SignalY()->max(), yMax);
  EXPECT_EQ(SignalY()->titleText(), "Signal Magnitude (x10^4)");

  // Double-click undoes the zoom and fits the latest trace: X runs 0 to 299, the Y top is 9.0 ×
  // 1.05 = 9.45, and all 300 samples are drawn.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->rect().center());
  EXPECT_FALSE(fPage->uSignalChart->Zoomed());
  EXPECT_DOUBLE_EQ(SignalX()->min(), 0);
  EXPECT_DOUBLE_EQ(SignalX()->max(), 299);
  EXPECT_NEAR(SignalY()->max(), 9.45, 1e-5);
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 300);
}

TEST_F(OvAppPageUsblSignalTest, ScrollingStopsAtTheTraceAndAngleLimits) {
  Send(Report(500, 2500));
  TOvSignalChart* c = fPage->uSignalChart;
  // The window is x 100..200, y 0.5..1.5. Pan(50, 0.5) moves it to x 150..250, y 1.0..2.0.
  c->ZoomTo(QRectF(QPointF(100, 0.5), QPointF(200, 1.5)));
  EXPECT_TRUE(c->Pan(50, 0.5));
  EXPECT_DOUBLE_EQ(SignalX()->min(), 150);
  // From there, −200 gives x −50..50 and +300 gives 450..550, past 499. +1.0 gives y 2.0..3.0,
  // above the 2.625 top, and −1.5 gives −0.5..0.5. Each refused pan returns false and leaves the
  // window where it was.
  EXPECT_FALSE(c->Pan(-200, 0));  // below sample 0
  EXPECT_FALSE(c->Pan(300, 0));   // beyond the last sample
  EXPECT_FALSE(c->Pan(0, 1.0));   // above the top of the trace
  EXPECT_FALSE(c->Pan(0, -1.5));  // below 0
  EXPECT_DOUBLE_EQ(SignalX()->min(), 150);

  for (int i = 0; i < 5; ++i) Send(Report(20, 100));  // six reports in all: indices 0 to 5
  TOvSignalChart* b = fPage->uBaselineChart;
  // The window is x 1..3, y −90..90. Pan(1, 50) gives 2..4 and −40..140, still inside. Then +2
  // reaches 4..6, past index 5; +100 reaches 60..240, past 180; and −3 reaches −1..1.
  b->ZoomTo(QRectF(QPointF(1, -90), QPointF(3, 90)));
  EXPECT_TRUE(b->Pan(1, 50));
  EXPECT_FALSE(b->Pan(2, 0));    // beyond the last report
  EXPECT_FALSE(b->Pan(0, 100));  // above 180
  EXPECT_FALSE(b->Pan(-3, 0));   // below 0
  EXPECT_TRUE(b->UndoZoom());
  EXPECT_FALSE(b->Zoomed());
}

TEST_F(OvAppPageUsblSignalTest, BaselineChartGrowsPerReportAndTogglesAndClears) {
  for (int i = 0; i < 3; ++i) Send(Report(20, 100, 4, 8));  // more than six: six plotted
  for (int s = 0; s < 6; ++s) {
    ASSERT_EQ(fPage->BaselinePoints(s).size(), 3) << s;
    // Every report carries the same baselines, so the third point of series s is 10.125 × (s + 1).
    EXPECT_NEAR(fPage->BaselinePoints(s).at(2).y(), 10.125 * (s + 1), 1e-4);
  }
  EXPECT_DOUBLE_EQ(fPage->uBaselineChart->AxisX()->min(), 0);
  EXPECT_GE(fPage->uBaselineChart->AxisX()->max(), 2);

  struct Toggle {
    QPushButton* Button;
    int First, Last;
    bool Initially;
  };
  // Each button owns three series: horizontal 0..2, vertical 3..5, and the angle series 6..8. Two
  // clicks per button flip its group and then restore it, while the other series keep their
  // starting visibility and the button's checked state follows its group.
  const Toggle toggles[] = {{fPage->uHorizBaselinesBtn, 0, 2, true},
                            {fPage->uVertBaselinesBtn, 3, 5, true},
                            {fPage->uSignalAnglesBtn, 6, 8, false}};
  for (const Toggle& t : toggles) {
    for (bool expected : {!t.Initially, t.Initially}) {
      QTest::mouseClick(t.Button, Qt::LeftButton);
      for (int s = 0; s < TOvAppPageUsblSignal::serCount; ++s) {
        const bool inGroup = s >= t.First && s <= t.Last;
        const bool initial = s < 6;
        EXPECT_EQ(fPage->BaselineSeries(s)->isVisible(), inGroup ? expected : initial)
            << t.Button->text().toStdString() << " series " << s;
      }
      EXPECT_EQ(t.Button->isChecked(), expected);
    }
  }
  // Series 0 decides for the group: a mixed group all takes the opposite of series 0.
  fPage->BaselineSeries(1)->setVisible(false);
  QTest::mouseClick(fPage->uHorizBaselinesBtn, Qt::LeftButton);
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(fPage->BaselineSeries(s)->isVisible());

  // Clear empties both the stored history and the drawn points of every series.
  QTest::mouseClick(fPage->uBaselineClearBtn, Qt::LeftButton);
  for (int s = 0; s < TOvAppPageUsblSignal::serCount; ++s) {
    EXPECT_EQ(fPage->BaselineHistory(s).Count(), 0);
    EXPECT_EQ(fPage->BaselinePoints(s).size(), 0);
  }
  Send(Report(20, 100));
  fPage->uBaselineChart->ZoomTo(QRectF(0, -10, 1, 20));
  // Double-click on the baseline chart is expected to undo the zoom, leave series 0's history
  // empty and return the angle axis to −180.
  QTest::mouseDClick(fPage->uBaselineChart->View()->viewport(), Qt::LeftButton, {},
                     fPage->uBaselineChart->View()->rect().center());
  EXPECT_FALSE(fPage->uBaselineChart->Zoomed());
  EXPECT_EQ(fPage->BaselineHistory(0).Count(), 0);
  EXPECT_DOUBLE_EQ(fPage->uBaselineChart->AxisY()->min(), -180);
}

TEST_F(OvAppPageUsblSignalTest, HistoryIsCappedAndAHiddenPageCatchesUpWhenShown) {
  fPage->hide();
  const int reports = TOvAppPageUsblSignal::kBaselineHistoryMax + 5;
  TOvUsblReport r = Report(8, 100);
  for (int i = 0; i < reports; ++i) {
    // Values cycle through −180..179, one per report.
    r.Baselines[0] = static_cast<float>(i % 360 - 180);
    Send(r);
  }
  EXPECT_EQ(fPage->BaselineHistory(0).Count(), TOvAppPageUsblSignal::kBaselineHistoryMax);
  // The first five reports are dropped, so the oldest kept value comes from report 5: 5 − 180 =
  // −175.
  EXPECT_FLOAT_EQ(fPage->BaselineHistory(0).At(0), float(5 % 360 - 180));
  EXPECT_FLOAT_EQ(fPage->BaselineHistory(0).Last(), float((reports - 1) % 360 - 180));
  // Send's flush draws nothing while the page is hidden, though the history still grows.
  EXPECT_EQ(fPage->BaselinePoints(0).size(), 0);  // not drawn while hidden
  // Showing the page draws the held history, at most two points per pixel column, along with the
  // latest report's 8-sample trace.
  fPage->show();
  const int columns = fPage->uBaselineChart->Columns();
  const int drawn = fPage->BaselinePoints(0).size();
  EXPECT_GT(drawn, 0);
  EXPECT_LE(drawn, 2 * columns);
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 8);
}

TEST_F(OvAppPageUsblSignalTest, BaselineChartRedrawsAtMostOncePerRefreshInterval) {
  // A report after a quiet interval is drawn at once. The quiet interval is what is tested, so
  // the time passes on purpose; a slower machine only makes it longer.
  QTest::qWait(TOvAppPageUsblSignal::kBaselineRefreshMs + 50);
  QElapsedTimer sinceDrawn;
  sinceDrawn.start();
  // Receive without the flush, so the throttling alone decides when the baseline chart draws.
  Receive(OvUsblReportLine(Report(20, 100)));
  EXPECT_FALSE(fPage->BaselineChartPending());
  EXPECT_EQ(fPage->BaselinePoints(0).size(), 1);
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 20);
  // Reports that follow at once are kept: the trace waits for the page's next frame, the
  // running chart for its refresh.
  Receive(OvUsblReportLine(Report(30, 100)));
  Receive(OvUsblReportLine(Report(40, 100)));
  EXPECT_EQ(fPage->BaselinePoints(0).size(), 1);
  EXPECT_EQ(fPage->BaselineHistory(0).Count(), 3);
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 20);
  ASSERT_TRUE(OvWaitFrameDrawn(fPage->Frame())) << "the frame never came";
  // The frame shows the newest trace of 40 samples, not the 30-sample one in between.
  EXPECT_EQ(fPage->fMagnitudeSeries->count(), 40);
  // The pending state can only be checked while the refresh interval has not yet passed, which a
  // slow machine can exceed; hence the guard.
  if (sinceDrawn.elapsed() < TOvAppPageUsblSignal::kBaselineRefreshMs) {
    EXPECT_TRUE(fPage->BaselineChartPending());
    EXPECT_EQ(fPage->BaselinePoints(0).size(), 1);
  }
  // Once the refresh runs, all three held reports are plotted.
  ASSERT_TRUE(OvWaitFor([&] { return !fPage->BaselineChartPending(); }))
      << "the refresh never came";
  EXPECT_EQ(fPage->BaselinePoints(0).size(), 3);
}

TEST_F(OvAppPageUsblSignalTest, ClickOnTheTraceTogglesItsMarkersShownWhereSamplesSpreadOut) {
  Send(Report(50, 100));
  // 50 samples over the plot's width: far enough apart for markers.
  ASSERT_GE(fPage->uSignalChart->Columns(), 50 * 4);
  EXPECT_TRUE(fPage->fMagnitudeSeries->pointsVisible());
  // A click on the trace flips the marker setting, and with sparse samples the drawn points follow
  // it.
  emit fPage->fMagnitudeSeries->clicked(QPointF(10, 0.5));
  EXPECT_FALSE(fPage->MagnitudeMarkers());
  EXPECT_FALSE(fPage->fMagnitudeSeries->pointsVisible());
  emit fPage->fMagnitudeSeries->clicked(QPointF(10, 0.5));
  EXPECT_TRUE(fPage->fMagnitudeSeries->pointsVisible());
  // A dense trace hides them until the view is zoomed in.
  Send(Report(2000, 100));
  EXPECT_TRUE(fPage->MagnitudeMarkers());
  // The setting stays on, but the points are hidden because 2000 samples over the same width are
  // too dense.
  EXPECT_FALSE(fPage->fMagnitudeSeries->pointsVisible());
  // Zoomed to samples 100..120, only about 20 samples span the width, so the markers show again.
  fPage->uSignalChart->ZoomTo(QRectF(100, 0, 20, 50));
  EXPECT_TRUE(fPage->fMagnitudeSeries->pointsVisible());
  // The legend box hides and shows a series.
  QCheckBox* check = fPage->uSignalChart->LegendCheck(fPage->fThresholdSeries);
  ASSERT_NE(check, nullptr);
  // Unchecking the legend box hides its series directly.
  check->setChecked(false);
  EXPECT_FALSE(fPage->fThresholdSeries->isVisible());
}

}  // namespace

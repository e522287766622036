#pragma once
// The "Usbl" page: the local beacon's receiver diagnostics for the latest acoustic signal,
// from its XCVR_USBL reports. It draws the processed correlation trace with the detection
// threshold, the detection point and the first-arrival peak; lists the detection values, the
// signal strength of each receive channel, the phase angle of each baseline and the resolved
// direction; and keeps a running chart of the baseline phase angles and, on request, of the
// resolved azimuth, elevation and fit error over successive reports.
//
// The running chart keeps at most kBaselineHistoryMax reports per series in rings (the oldest
// go first); the charts are given at most two points per pixel column of what they show, one
// replace per series per update, and only while the page is on screen — a hidden page
// catches up when it is shown. The running chart is redrawn at most every
// kBaselineRefreshMs: a report that arrives sooner is drawn with the next refresh, so a burst
// of reports costs one redraw.

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <array>
#include <vector>

#include "messages/OvCmdUsbl.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvAppPage.h"
#include "ui/OvStripChartHistory.h"
#include "util/KvGeometry.h"

class QGroupBox;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QScatterSeries;
class QScrollArea;
class QSplitter;
class QTimer;
class TOvCmdMsgRxXcvrUsbl;
class TOvSignalChart;

class TOvAppPageUsblSignal : public TOvAppPage {
  Q_OBJECT
 public:
  static constexpr int kChannelCount = 4;
  static constexpr int kBaselineCount = 6;
  // Reports kept per series of the baseline chart.
  static constexpr int kBaselineHistoryMax = 10000;
  static constexpr int kBaselineGroupMinHeight = 200;
  static constexpr int kBaselineRefreshMs = 250;
  // The series of the baseline chart after the six baselines.
  enum : int { serAzimuth = kBaselineCount, serElevation, serFitError, serCount };

  explicit TOvAppPageUsblSignal(QWidget* parent = nullptr);

  void BaselineChartClear();
  // Draws the reports that wait for the next refresh of the baseline chart now.
  void BaselineChartFlush();
  bool BaselineChartPending() const { return fBaselinePending; }
  void SignalFieldsUpdate();
  void SignalChartUpdate();

  // The latest report.
  const TSphericalAngle<float>& Angle() const { return fAngle; }
  float AngleFitError() const { return fAngleFitError; }
  const std::vector<TOvCmdXcvrUsblBaseline>& Baseline() const { return fBaseline; }
  const TOvCmdXcvrUsblCorrelation& Correlation() const { return fCorrelation; }
  // The signal chart's full ranges and scale.
  int32_t SignalChartXMax() const { return fSignalChartXMax; }
  float SignalChartYMax() const { return fSignalChartYMax; }
  int SignalChartExponent() const { return fSignalChartExponent; }
  // The operator wants the trace's markers (a click on the trace toggles it); they show
  // while the samples in view are at least a few pixels apart.
  bool MagnitudeMarkers() const { return fMagnitudeMarkers; }
  // The kept values of a baseline chart series (0 to serCount-1).
  const TOvStripChartHistory& BaselineHistory(int series) const {
    return fBaselineHistory[static_cast<size_t>(series)];
  }
  QLineSeries* BaselineSeries(int series) const {
    return fBaselineSeries[static_cast<size_t>(series)];
  }

  // Controls, named as their objectName.
  QSplitter* uSignalSplitter = nullptr;
  QScrollArea* uSignalScroll = nullptr;  // the whole page's content
  QGroupBox* grpSignal = nullptr;
  TOvSignalChart* uSignalChart = nullptr;
  QLineSeries* fMagnitudeSeries = nullptr;
  QLineSeries* fThresholdSeries = nullptr;
  QScatterSeries* fDetectionSeries = nullptr;
  QScatterSeries* fPeakSeries = nullptr;
  QGroupBox* grpBaseline = nullptr;
  TOvSignalChart* uBaselineChart = nullptr;
  QPushButton* uBaselineClearBtn = nullptr;
  QPushButton* uSignalAnglesBtn = nullptr;
  QPushButton* uHorizBaselinesBtn = nullptr;
  QPushButton* uVertBaselinesBtn = nullptr;
  QLineEdit* uPeakMagnitudeEdit = nullptr;
  QLineEdit* uDetectThresholdEdit = nullptr;
  QLineEdit* uDetectSampleEdit = nullptr;
  QLineEdit* uDetectMagnitudeEdit = nullptr;
  QLineEdit* uDetectPeakEdit = nullptr;
  std::array<QLineEdit*, kChannelCount> uChannelEdit{};
  std::array<QProgressBar*, kChannelCount> uChannelBar{};
  std::array<QLineEdit*, kBaselineCount> uBaselineEdit{};
  QLineEdit* uAzimuthEdit = nullptr;
  QLineEdit* uElevationEdit = nullptr;
  QLineEdit* uFitErrorEdit = nullptr;

 protected:
  void DoFormCreate() override;
  void DoFormUpdate() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void uBaselineClearBtnClick();
  void uSignalAnglesBtnClick();
  void uHorizBaselinesBtnClick();
  void uVertBaselinesBtnClick();
  void uSignalChartDblClick();

 private:
  void BuildControls();
  // Shares the height in view between the two charts (see eventFilter).
  void SignalHeightFit();
  void BuildSignalChart();
  void BuildBaselineChart();
  QWidget* BuildFields();
  void HandleXcvrUsbl(const TOvCmdMsgRxXcvrUsbl& msg);
  // Both axes of the signal chart over the whole trace.
  void SignalChartFullView();
  // Refills the magnitude trace for the current view of the signal chart.
  void SignalChartDraw();
  // Refills the visible baseline chart series for its current view.
  void BaselineChartDraw();
  // Shows or hides baseline chart series [first, last] together, opposite to `first`.
  void ToggleSeries(int first, int last, QPushButton* button);
  bool AllowSignalScroll(Qt::Orientation axis, double lo, double hi) const;
  bool AllowBaselineScroll(Qt::Orientation axis, double lo, double hi) const;

  TSphericalAngle<float> fAngle{};
  float fAngleFitError = 0.0f;
  std::vector<TOvCmdXcvrUsblBaseline> fBaseline;
  TOvCmdXcvrUsblCorrelation fCorrelation;
  int32_t fSignalChartXMax = 0;
  float fSignalChartYMax = 0.0f;
  int fSignalChartExponent = 0;
  double fSignalChartDivisor = 1.0;
  std::array<QLineSeries*, serCount> fBaselineSeries{};
  std::array<TOvStripChartHistory, serCount> fBaselineHistory;
  bool fMagnitudeMarkers = true;
  bool fSignalStale = false;
  bool fBaselineStale = false;
  bool fBaselinePending = false;  // reports wait for the refresh timer
  QTimer* fBaselineTimer = nullptr;
  QElapsedTimer fBaselineDrawn;  // since the last refresh
  QList<QPointF> fPoints;        // reused by every refill
};

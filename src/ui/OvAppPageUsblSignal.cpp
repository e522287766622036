/*
 * Builds and runs a diagnostics page for USBL receiver reports. HandleXcvrUsbl keeps the latest
 * decoded report and appends its baseline phases, azimuth, elevation and fit error to ring
 * histories, then asks the frame clock for an update. DisplayUpdate refreshes the fields and the
 * signal chart from the report, and redraws the baseline chart at most once per
 * kBaselineRefreshMs; a single-shot timer catches up on deferred reports. Both chart draws only
 * mark themselves stale while the page is hidden, and showEvent redraws them. A viewport event
 * filter sizes the signal chart to the height in view.
 */
#include "ui/OvAppPageUsblSignal.h"

#include <QChart>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/OvApp.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "ui/OvChartSize.h"
#include "ui/OvFrameClock.h"
#include "ui/OvScrollArea.h"
#include "ui/OvSignalChart.h"
#include "ui/OvSignalChartThin.h"
#include "ui/OvStripChart.h"
#include "ui/OvWidgets.h"
#include "util/KvMath.h"

namespace {

// The range of the channel magnitude bars, in dB.
constexpr int kChannelBarMin = 90;
// The bar's value is the channel's RSSI floored and clamped to this range, so anything at or below
// kChannelBarMin shows empty.
constexpr int kChannelBarMax = 173;
// The baseline chart's fixed vertical range, which is also the bound AllowBaselineScroll puts on
// vertical scrolling.
constexpr double kAngleMin = -180.0;
constexpr double kAngleMax = 180.0;
// The fit error axis always ends on a multiple of this step, and is never shorter than one step.
constexpr double kFitErrorStep = 2.0;
constexpr int kFitErrorMaxTicks = 10;
constexpr int kMaxTicks = 8;
// With 800 pixel columns, a view 150 samples wide gives about 5.3 pixels per sample and shows
// markers; a view 1000 samples wide gives 0.8 and hides them.
constexpr double kMarkerSpacing = 4.0;  // pixels between samples for the trace's markers

// One row per baseline series: its legend title, its line colour as 0xRRGGBB, and the label and
// objectName of its phase field.
struct TBaselineSeriesDef {
  const char* Title;
  QRgb Color;
  const char* Label;  // the field's row
  const char* Name;   // the field's objectName
};

// The index of a row is also its index in fBaselineSeries, fBaselineHistory and uBaselineEdit. The
// toggle buttons treat rows 0 to 2 as the horizontal group and rows 3 to 5 as the vertical group.
const TBaselineSeriesDef kBaselineSeries[TOvAppPageUsblSignal::kBaselineCount] = {
    {"Basline 10", 0xFA8072, "Baseline 1-0", "uBaseline10Edit"},
    {"Basline 20", 0x32CD32, "Baseline 2-0", "uBaseline20Edit"},
    {"Basline 21", 0x1E90FF, "Baseline 2-1", "uBaseline21Edit"},
    {"Basline 30", 0xB22222, "Baseline 3-0", "uBaseline30Edit"},
    {"Basline 31", 0x008000, "Baseline 3-1", "uBaseline31Edit"},
    {"Basline 32", 0x00008B, "Baseline 3-2", "uBaseline32Edit"},
};

// Shown in fields whose value the report does not carry.
const QString kNotAvailable = QStringLiteral("N/A");

// Every value field on the page is read-only and right-aligned, with an objectName for lookup.
QLineEdit* ReadOnlyField(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

// Replacing a series' points re-strokes its whole line even when they are the same.
void Replace(QXYSeries* series, const QList<QPointF>& points) {
  if (series->points() != points) series->replace(points);
}

// A field repaints on every setText, even of the text it shows.
void SetText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}
// For example, Fixed(12.345, 1, " °") gives "12.3 °".
QString Fixed(double value, int decimals, const char* suffix = "") {
  return QString::number(value, 'f', decimals) + QString::fromUtf8(suffix);
}

// A magnitude as plotted: scaled, and 0 where the report holds no number.
double Scaled(float value, double divisor) {
  // NaN and infinite values become 0, so a bad sample draws at the baseline rather than breaking
  // the line.
  return std::isfinite(value) ? value / divisor : 0.0;
}

// The indices of the samples a view from lo to hi shows, with one more on each side so that
// the line runs to the edges, within 0..count-1.
void VisibleRange(double lo, double hi, int count, int& first, int& last) {
  // For example, lo 10.3 and hi 50.7 with 100 samples give first 10 and last 51. Clamping lo to -1
  // and hi to 1e9 keeps the int casts in range. With count 0, last is -1, which is below first, so
  // the range is empty.
  first = std::max(0, static_cast<int>(std::ceil(std::max(lo, -1.0))) - 1);
  last = std::min(count - 1, static_cast<int>(std::floor(std::min(hi, 1.0e9))) + 1);
}

}  // namespace

// The page's whole widget tree is built here. Its data hookup waits for DoFormCreate.
TOvAppPageUsblSignal::TOvAppPageUsblSignal(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageUsblSignal"));
  setWindowTitle(QStringLiteral("Usbl"));
  BuildControls();
}

void TOvAppPageUsblSignal::BuildControls() {
  // The charts and the fields beside them scroll together, with one scroll bar, where the page
  // is lower than the charts' readable height or the fields' column.
  auto* pageLayout = new QHBoxLayout(this);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget();
  auto* layout = new QHBoxLayout(content);
  uSignalScroll = OvNewScrollArea(content);
  uSignalScroll->setObjectName(QStringLiteral("uSignalScroll"));
  pageLayout->addWidget(uSignalScroll);
  // The height in view decides how the charts share the page.
  uSignalScroll->viewport()->installEventFilter(this);
  // Children can't collapse, so dragging the divider can never hide a chart completely.
  OV_NEW(uSignalSplitter, QSplitter, Qt::Vertical, content);
  uSignalSplitter->setChildrenCollapsible(false);
  layout->addWidget(uSignalSplitter, 1);

  OV_NEW(grpSignal, QGroupBox, QStringLiteral("Processed Signal"), uSignalSplitter);
  auto* signalLayout = new QVBoxLayout(grpSignal);
  uSignalChart = new TOvSignalChart(QStringLiteral("uSignalChart"), true, grpSignal);
  signalLayout->addWidget(uSignalChart);
  uSignalSplitter->addWidget(grpSignal);
  BuildSignalChart();

  // The doubled ampersand shows as one.
  OV_NEW(grpBaseline, QGroupBox, QStringLiteral("Baseline Phase && Signal Angle"), uSignalSplitter);
  grpBaseline->setMinimumHeight(kBaselineGroupMinHeight);
  auto* baselineLayout = new QVBoxLayout(grpBaseline);
  uBaselineChart = new TOvSignalChart(QStringLiteral("uBaselineChart"), false, grpBaseline);
  baselineLayout->addWidget(uBaselineChart, 1);
  auto* buttons = new QHBoxLayout();
  // Creates a push button into the referenced member, names it, and appends it to the button row
  // in call order.
  auto button = [&](QPushButton*& member, const char* name, const char* text, bool checkable) {
    member = new QPushButton(QString::fromUtf8(text), grpBaseline);
    member->setObjectName(QString::fromUtf8(name));
    member->setCheckable(checkable);
    buttons->addWidget(member);
  };
  button(uBaselineClearBtn, "uBaselineClearBtn", "Clear Chart", false);
  buttons->addStretch(1);
  button(uSignalAnglesBtn, "uSignalAnglesBtn", "Signal Angles", true);
  button(uHorizBaselinesBtn, "uHorizBaselinesBtn", "Horiz Baselines", true);
  button(uVertBaselinesBtn, "uVertBaselinesBtn", "Vert Baselines", true);
  baselineLayout->addLayout(buttons);
  uSignalSplitter->addWidget(grpBaseline);
  uSignalSplitter->setStretchFactor(0, 1);
  uSignalSplitter->setStretchFactor(1, 1);
  BuildBaselineChart();
  // The frame clock calls DisplayUpdate. HandleXcvrUsbl only asks the clock, so reports don't
  // redraw the page one by one.
  fFrame = new TOvFrameClock(this, [this] { DisplayUpdate(); });
  // Started by DisplayUpdate for the time left until the next allowed baseline redraw; its timeout
  // calls BaselineChartFlush.
  fBaselineTimer = new QTimer(this);
  fBaselineTimer->setSingleShot(true);
  connect(fBaselineTimer, &QTimer::timeout, this, &TOvAppPageUsblSignal::BaselineChartFlush);

  QWidget* fields = BuildFields();
  // The column is fixed at its preferred width, so any extra width goes to the splitter, which has
  // stretch 1.
  fields->setFixedWidth(fields->sizeHint().width());
  layout->addWidget(fields);

  connect(uBaselineClearBtn, &QPushButton::clicked, this,
          &TOvAppPageUsblSignal::uBaselineClearBtnClick);
  connect(uSignalAnglesBtn, &QPushButton::clicked, this,
          &TOvAppPageUsblSignal::uSignalAnglesBtnClick);
  connect(uHorizBaselinesBtn, &QPushButton::clicked, this,
          &TOvAppPageUsblSignal::uHorizBaselinesBtnClick);
  connect(uVertBaselinesBtn, &QPushButton::clicked, this,
          &TOvAppPageUsblSignal::uVertBaselinesBtnClick);
}

void TOvAppPageUsblSignal::BuildSignalChart() {
  TOvSignalChart* c = uSignalChart;
  // The trace's markers start out as set by fMagnitudeMarkers; SignalChartDraw then switches them
  // with the zoom level.
  fMagnitudeSeries = c->AddLine(QStringLiteral("Magnitude"), QColor(0x00, 0x80, 0xFF), 1);
  fMagnitudeSeries->setMarkerSize(3);
  fMagnitudeSeries->setPointsVisible(fMagnitudeMarkers);
  fThresholdSeries = c->AddLine(QStringLiteral("Threshold"), Qt::red, 1);
  fDetectionSeries = c->AddCross(QStringLiteral("Detection"), Qt::red, 10);
  fPeakSeries = c->AddCross(QStringLiteral("Peak"), QColor(0x00, 0x80, 0x00), 10);
  c->AxisX()->setTitleText(QStringLiteral("Sample Number"));
  c->AxisX()->setLabelFormat(QStringLiteral("%.0f"));
  c->AxisY()->setTitleText(QStringLiteral("Signal Magnitude (x10^0)"));
  c->AxisY()->setLabelFormat(QStringLiteral("%.2f"));
  // Tall enough for the value axis's whole title beside the plot (with a two-digit exponent),
  // plus the horizontal axis's labels and title and the legend's row above.
  const QFontMetrics titleMetrics(c->AxisY()->titleFont());
  // The exponent in the measured title has two digits, so the axis title fits for any exponent
  // SignalChartUpdate produces in that range.
  c->setMinimumHeight(titleMetrics.horizontalAdvance(QStringLiteral("Signal Magnitude (x10^-10)")) +
                      6 * titleMetrics.height());
  // Placeholder ranges until the first report; SignalChartUpdate sets the real ones.
  c->AxisX()->setRange(0, 1);
  c->AxisY()->setRange(0, 1);
  TOvSignalChart::SetRoundTicks(c->AxisX(), kMaxTicks, 1.0);
  TOvSignalChart::SetRoundTicks(c->AxisY(), kMaxTicks);
  // The chart asks this callback before it scrolls a view, so panning stays within the trace's
  // full ranges.
  c->OnAllowScroll = [this](Qt::Orientation axis, double lo, double hi) {
    return AllowSignalScroll(axis, lo, hi);
  };
  // Every zoom or pan refills the trace for the new view, because only the samples in view are
  // sent to the series.
  connect(c, &TOvSignalChart::ViewChanged, this, &TOvAppPageUsblSignal::SignalChartDraw);
  connect(c, &TOvSignalChart::DoubleClicked, this, &TOvAppPageUsblSignal::uSignalChartDblClick);
  // A click on the trace shows or hides its markers.
  connect(fMagnitudeSeries, &QLineSeries::clicked, this, [this] {
    fMagnitudeMarkers = !fMagnitudeMarkers;
    SignalChartDraw();
  });
}

namespace {
// The baseline chart's legend lists the six baselines and the three angle series.
constexpr int kBaselineSeriesShown = 9;
}  // namespace

void TOvAppPageUsblSignal::BuildBaselineChart() {
  TOvSignalChart* c = uBaselineChart;
  // Beside the plot, one series a line: below it the nine names would be cut short.
  c->Chart()->legend()->setAlignment(Qt::AlignRight);
  c->Chart()->legend()->show();
  // Three rows beyond the legend entries leave room for the axis labels and title.
  c->setMinimumHeight(OvChartMinimumSize(c->fontMetrics(), kBaselineSeriesShown + 3).height());
  for (int i = 0; i < kBaselineCount; ++i) {
    // Drawn lines: the chart paints these series itself from the points given by SetDrawnPoints.
    fBaselineSeries[static_cast<size_t>(i)] = c->AddDrawnLine(
        QString::fromUtf8(kBaselineSeries[i].Title), QColor(kBaselineSeries[i].Color), 2);
  }
  QValueAxis* right = c->AxisRight();
  right->setTitleText(QStringLiteral("Fit Error"));
  right->setLabelFormat(QStringLiteral("%.0f"));
  // Starts at one step; BaselineChartDraw widens it to fit the kept fit errors.
  right->setRange(0, kFitErrorStep);
  TOvSignalChart::SetRoundTicks(right, kFitErrorMaxTicks, kFitErrorStep);
  // The angle series take indices serAzimuth to serFitError, after the six baselines. Fit error
  // alone uses the right axis, because it has its own scale.
  fBaselineSeries[serAzimuth] =
      c->AddDrawnLine(QStringLiteral("Azimuth"), QColor(0x80, 0x80, 0xC0), 1);
  fBaselineSeries[serElevation] =
      c->AddDrawnLine(QStringLiteral("Elevation"), QColor(0xFF, 0x80, 0xFF), 1);
  fBaselineSeries[serFitError] = c->AddDrawnLine(QStringLiteral("Fit Error"), Qt::red, 1, right);
  c->AxisY()->setTitleText(QStringLiteral("Angle (Degrees)"));
  c->AxisY()->setLabelFormat(QStringLiteral("%.0f"));
  c->AxisY()->setRange(kAngleMin, kAngleMax);
  c->AxisX()->setLabelFormat(QStringLiteral("%.0f"));
  c->AxisX()->setRange(0, 1);
  TOvSignalChart::SetRoundTicks(c->AxisX(), kMaxTicks, 1.0);
  c->OnAllowScroll = [this](Qt::Orientation axis, double lo, double hi) {
    return AllowBaselineScroll(axis, lo, hi);
  };
  connect(c, &TOvSignalChart::ViewChanged, this, &TOvAppPageUsblSignal::BaselineChartDraw);
  // A double click on the baseline chart clears its history, the same as the Clear Chart button.
  connect(c, &TOvSignalChart::DoubleClicked, this, &TOvAppPageUsblSignal::BaselineChartClear);
}

QWidget* TOvAppPageUsblSignal::BuildFields() {
  auto* column = new QWidget();
  auto* layout = new QVBoxLayout(column);
  // Adds a titled group box to the column in call order and returns it for its layout.
  auto form = [&](const char* title, const char* name) {
    auto* group = new QGroupBox(QString::fromUtf8(title), column);
    group->setObjectName(QString::fromUtf8(name));
    layout->addWidget(group);
    return group;
  };
  // Creates a read-only field into the referenced member and adds it to the form with its label.
  auto row = [&](QFormLayout* f, QLineEdit*& member, const char* name, const char* label) {
    member = ReadOnlyField(QString::fromUtf8(name), f->parentWidget());
    f->addRow(QString::fromUtf8(label), member);
  };

  auto* detection = new QFormLayout(form("Detection", "grpDetection"));
  row(detection, uPeakMagnitudeEdit, "uPeakMagnitudeEdit", "Peak Magnitude");
  row(detection, uDetectThresholdEdit, "uDetectThresholdEdit", "Detect Threshold");
  row(detection, uDetectSampleEdit, "uDetectSampleEdit", "Detect Sample");
  row(detection, uDetectMagnitudeEdit, "uDetectMagnitudeEdit", "Detect Magnitude");
  row(detection, uDetectPeakEdit, "uDetectPeakEdit", "Detect Peak");

  QGroupBox* channelsGroup = form("Channels", "grpChannels");
  auto* channels = new QGridLayout(channelsGroup);
  channels->addWidget(new QLabel(QStringLiteral("Magnitude"), channelsGroup), 0, 1);
  for (int i = 0; i < kChannelCount; ++i) {
    // Rows start at 1, below the "Magnitude" header in row 0. Column 0 holds the label, column 1
    // the value, and column 2 the bar.
    channels->addWidget(new QLabel(QStringLiteral("Channel %1").arg(i), channelsGroup), 1 + i, 0);
    uChannelEdit[static_cast<size_t>(i)] =
        ReadOnlyField(QStringLiteral("uChannel%1Edit").arg(i), channelsGroup);
    channels->addWidget(uChannelEdit[static_cast<size_t>(i)], 1 + i, 1);
    auto* bar = new QProgressBar(channelsGroup);
    bar->setObjectName(QStringLiteral("uChannel%1Bar").arg(i));
    bar->setRange(kChannelBarMin, kChannelBarMax);
    bar->setTextVisible(false);
    bar->setMaximumWidth(80);
    channels->addWidget(bar, 1 + i, 2);
    uChannelBar[static_cast<size_t>(i)] = bar;
  }

  QGroupBox* baselinesGroup = form("Baselines", "grpBaselines");
  auto* baselines = new QFormLayout(baselinesGroup);
  // An empty label puts the column header over the value fields.
  baselines->addRow(QString(), new QLabel(QStringLiteral("Phase Angle"), baselinesGroup));
  for (int i = 0; i < kBaselineCount; ++i) {
    row(baselines, uBaselineEdit[static_cast<size_t>(i)], kBaselineSeries[i].Name,
        kBaselineSeries[i].Label);
  }

  auto* resolved = new QFormLayout(form("Resolved Angle", "grpResolvedAngle"));
  row(resolved, uAzimuthEdit, "uAzimuthEdit", "Azimuth");
  row(resolved, uElevationEdit, "uElevationEdit", "Elevation");
  row(resolved, uFitErrorEdit, "uFitErrorEdit", "Fit Error");
  layout->addStretch(1);
  return column;
}

void TOvAppPageUsblSignal::DoFormCreate() {
  TOvAppPage::DoFormCreate();
  // From here on, XCVR_USBL reports reach HandleXcvrUsbl.
  On(EOvCmdId::XCVR_USBL, &TOvAppPageUsblSignal::HandleXcvrUsbl);
  for (QXYSeries* s : std::initializer_list<QXYSeries*>{fMagnitudeSeries, fThresholdSeries,
                                                        fDetectionSeries, fPeakSeries}) {
    s->clear();
  }
  // Also undoes any zoom and empties every history, so a recreated form starts with a blank
  // running chart.
  BaselineChartClear();
  // The angle series start hidden, and the button states below are set to match: Signal Angles
  // unchecked, both baseline groups checked.
  for (int i : {int(serAzimuth), int(serElevation), int(serFitError)}) {
    fBaselineSeries[static_cast<size_t>(i)]->setVisible(false);
  }
  uSignalAnglesBtn->setChecked(false);
  uHorizBaselinesBtn->setChecked(true);
  uVertBaselinesBtn->setChecked(true);
}

void TOvAppPageUsblSignal::DoFormUpdate() {
  TOvAppPage::DoFormUpdate();
  // The fields and the trace both read the report saved by HandleXcvrUsbl.
  SignalFieldsUpdate();
  SignalChartUpdate();
}

void TOvAppPageUsblSignal::showEvent(QShowEvent* event) {
  TOvAppPage::showEvent(event);
  // A pending redraw is included, because its timer may still be waiting.
  if (fSignalStale) SignalChartDraw();
  // Shown again: the running chart catches up at once, even when its last drawing is recent
  // (the refresh limit spaces the drawings of a stream of reports, not the page's showing).
  if (fBaselineStale || fBaselinePending) BaselineChartDraw();
}

bool TOvAppPageUsblSignal::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes of the scroll area's viewport matter; every event still goes on to the base
  // class.
  if (event->type() == QEvent::Resize && watched == uSignalScroll->viewport()) SignalHeightFit();
  return TOvAppPage::eventFilter(watched, event);
}

void TOvAppPageUsblSignal::SignalHeightFit() {
  // Where the page is too low for both charts, the processed signal takes just the height in
  // view (the baseline chart comes into view by scrolling), so it is seen whole with its axes;
  // where both fit, they share the height at the divider.
  const QMargins margins = uSignalScroll->widget()->layout()->contentsMargins();
  // The usable height is the viewport's height minus the content layout's top and bottom margins.
  const int inView = uSignalScroll->viewport()->height() - margins.top() - margins.bottom();
  const int signalMin = grpSignal->minimumSizeHint().height();
  // The larger of the set minimum and the layout's minimum is used, so the baseline group's floor
  // of kBaselineGroupMinHeight counts.
  const int baselineMin =
      std::max(grpBaseline->minimumHeight(), grpBaseline->minimumSizeHint().height());
  const int chartsMin = signalMin + uSignalSplitter->handleWidth() + baselineMin;
  // When both fit, the fixed height set earlier is undone so the splitter can share the space
  // again.
  if (inView >= chartsMin) {
    grpSignal->setMinimumHeight(0);
    grpSignal->setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    // Never below the chart's own minimum, so for a very low page the content becomes taller than
    // the view and scrolls.
    grpSignal->setFixedHeight(std::max(signalMin, inView));
  }
}

void TOvAppPageUsblSignal::HandleXcvrUsbl(const TOvCmdMsgRxXcvrUsbl& msg) {
  // An undecoded report is dropped whole: neither the saved report nor any history changes.
  if (!msg.DecodeValid()) return;
  fAngle = msg.Angle();
  fAngleFitError = msg.AngleFitError();
  fBaseline = msg.Baseline();
  fCorrelation = msg.Correlation();
  // A report with fewer than six baselines adds nothing to the missing ones' histories, so those
  // can hold fewer points than the angle series.
  const int baselines = std::min(static_cast<int>(fBaseline.size()), int(kBaselineCount));
  for (int i = 0; i < baselines; ++i) {
    fBaselineHistory[static_cast<size_t>(i)].Add(fBaseline[static_cast<size_t>(i)].PhaseAngle,
                                                 kBaselineHistoryMax);
  }
  // Azimuth is passed through TKvMath::DegreesClipTo180 before it is stored; elevation and fit
  // error are stored as reported.
  fBaselineHistory[serAzimuth].Add(static_cast<float>(TKvMath::DegreesClipTo180(fAngle.Azimuth)),
                                   kBaselineHistoryMax);
  fBaselineHistory[serElevation].Add(fAngle.Elevation, kBaselineHistoryMax);
  fBaselineHistory[serFitError].Add(fAngleFitError, kBaselineHistoryMax);
  // The redraw happens later, in DisplayUpdate, via the frame clock.
  fFrame->Request();
}

void TOvAppPageUsblSignal::DisplayUpdate() {
  FormUpdate();
  // Example: the last draw was 100 ms ago, so the draw is deferred and the timer is started for
  // the 150 ms that remain. A timer already running keeps its earlier deadline.
  if (fBaselineDrawn.isValid() && fBaselineDrawn.elapsed() < kBaselineRefreshMs) {
    fBaselinePending = true;
    if (!fBaselineTimer->isActive()) {
      // When fBaselineDrawn has never started, the test fails and the first report draws at once.
      fBaselineTimer->start(static_cast<int>(kBaselineRefreshMs - fBaselineDrawn.elapsed()));
    }
    return;
  }
  BaselineChartDraw();
}

void TOvAppPageUsblSignal::BaselineChartFlush() {
  // Flushes the frame clock first, so a frame it still holds updates the fields and trace before
  // the deferred chart draw.
  fFrame->Flush();
  if (fBaselinePending) BaselineChartDraw();
}

void TOvAppPageUsblSignal::SignalFieldsUpdate() {
  const TOvCmdXcvrUsblCorrelation& c = fCorrelation;
  SetText(uPeakMagnitudeEdit, Fixed(c.PeakAmplitude, 3));
  SetText(uDetectThresholdEdit, Fixed(c.DetectionThreshold, 3));
  SetText(uDetectSampleEdit, QString::number(c.FirstCrossingPoint));
  SetText(uDetectMagnitudeEdit, Fixed(c.FirstCrossingMag, 3));
  SetText(uDetectPeakEdit, QString::number(c.FirstArrivalPeak));

  // Channels 0 to 2 need at least three channels in the report, channel 3 four; baselines 0 to
  // 2 need three, 3 to 5 six.
  const int channels = static_cast<int>(c.Channel.size());
  for (int i = 0; i < kChannelCount; ++i) {
    QLineEdit* edit = uChannelEdit[static_cast<size_t>(i)];
    QProgressBar* bar = uChannelBar[static_cast<size_t>(i)];
    // Channels 0 to 2 need at least 3 entries in the report, and channel 3 needs at least 4. A
    // missing channel shows N/A with an empty bar.
    if (channels < std::max(3, i + 1)) {
      SetText(edit, kNotAvailable);
      bar->setValue(kChannelBarMin);
      continue;
    }
    const float rssi = c.Channel[static_cast<size_t>(i)].Rssi;
    SetText(edit, QString::asprintf("%0.1f dB", static_cast<double>(rssi)));
    // Example: an RSSI of 120.7 gives a bar at 120, 200 clamps to 173, and NaN shows the empty bar
    // at 90.
    const double level = std::isfinite(rssi) ? std::floor(rssi) : kChannelBarMin;
    bar->setValue(static_cast<int>(std::clamp<double>(level, kChannelBarMin, kChannelBarMax)));
  }
  const int baselines = static_cast<int>(fBaseline.size());
  for (int i = 0; i < kBaselineCount; ++i) {
    // Both groups appear only as whole sets: 3 entries give baselines 0 to 2, and 6 give all six.
    // With 4 or 5 entries, baselines 3 to 5 still show N/A.
    const bool present = baselines >= (i < 3 ? 3 : 6);
    SetText(uBaselineEdit[static_cast<size_t>(i)],
            present ? Fixed(fBaseline[static_cast<size_t>(i)].PhaseAngle, 3) : kNotAvailable);
  }
  SetText(uAzimuthEdit, Fixed(fAngle.Azimuth, 1, " \u00B0"));
  SetText(uElevationEdit, Fixed(fAngle.Elevation, 1, " \u00B0"));
  SetText(uFitErrorEdit, Fixed(fAngleFitError, 3));
}

void TOvAppPageUsblSignal::SignalChartUpdate() {
  const int n = static_cast<int>(fCorrelation.Magnitude.size());
  // The 5% margin above the peak keeps the peak marker off the top edge.
  double peak = fCorrelation.PeakAmplitude * 1.05;
  // A peak that is no number counts as none.
  if (!std::isfinite(peak)) peak = 0.0;
  if (peak > 0) {
    // The scale is a power of ten taken by truncating the log. A peak of 1234 gives 1295.7,
    // exponent 3, divisor 1000 and a Y maximum of 1.2957. A peak of 0.004 gives 0.0042, exponent
    // -2, divisor 0.01 and a Y maximum of 0.42.
    fSignalChartExponent = static_cast<int>(std::trunc(std::log10(peak)));
    fSignalChartDivisor = std::pow(10.0, fSignalChartExponent);
  } else {
    fSignalChartExponent = 0;
    fSignalChartDivisor = 1.0;
  }
  // An empty trace gives -1, and SignalChartFullView then uses 1.
  fSignalChartXMax = n - 1;
  fSignalChartYMax = static_cast<float>(peak / fSignalChartDivisor);
  // A zoomed view is kept across reports; only an unzoomed chart follows each new trace's full
  // range.
  if (!uSignalChart->Zoomed()) SignalChartFullView();
  const QString title = QString::asprintf("Signal Magnitude (x10^%d)", fSignalChartExponent);
  // The title is set only when the exponent changes, which avoids a relayout on every report.
  if (uSignalChart->AxisY()->titleText() != title) uSignalChart->AxisY()->setTitleText(title);
  SignalChartDraw();
}

void TOvAppPageUsblSignal::SignalChartFullView() {
  // An empty or flat trace still gets an axis of length 1.
  TOvSignalChart::SetAxisRange(uSignalChart->AxisY(), 0,
                               fSignalChartYMax > 0 ? fSignalChartYMax : 1.0);
  TOvSignalChart::SetAxisRange(uSignalChart->AxisX(), 0,
                               fSignalChartXMax > 0 ? fSignalChartXMax : 1.0);
}

void TOvAppPageUsblSignal::SignalChartDraw() {
  // A hidden page skips the refill and marks it stale; showEvent redraws it.
  if (!isVisible()) {
    fSignalStale = true;
    return;
  }
  fSignalStale = false;
  const std::vector<float>& mag = fCorrelation.Magnitude;
  const int n = static_cast<int>(mag.size());
  const double d = fSignalChartDivisor;
  auto valueAt = [&](int i) { return Scaled(mag[static_cast<size_t>(i)], d); };
  int first = 0, last = -1;
  // Only the samples in view, plus one on each side, are thinned into fPoints for the pixel
  // columns the chart has.
  VisibleRange(uSignalChart->AxisX()->min(), uSignalChart->AxisX()->max(), n, first, last);
  const int columns = uSignalChart->Columns();
  OvSignalChartThin(first, last, columns, valueAt, fPoints);
  // Markers closer than a few pixels merge into a band and cost far more to paint than the
  // line: they are drawn only where the view spreads the samples out (zoomed in).
  const double span = uSignalChart->AxisX()->max() - uSignalChart->AxisX()->min();
  const bool markers = fMagnitudeMarkers && span > 0 && columns / span >= kMarkerSpacing;
  if (fMagnitudeSeries->pointsVisible() != markers) fMagnitudeSeries->setPointsVisible(markers);
  fMagnitudeSeries->replace(fPoints);
  fMagnitudeSeries->setVisible(true);

  // fPoints is reused: the threshold line runs across the whole trace, from 0 to n-1, not just the
  // view.
  fPoints.clear();
  if (n > 0) {
    const double threshold = Scaled(fCorrelation.DetectionThreshold, d);
    fPoints << QPointF(0, threshold) << QPointF(n - 1, threshold);
  }
  Replace(fThresholdSeries, fPoints);
  // Markers only for indices inside the trace.
  auto marker = [&](QScatterSeries* series, int index) {
    fPoints.clear();
    if (index < n) fPoints << QPointF(index, valueAt(index));
    Replace(series, fPoints);
  };
  marker(fDetectionSeries, fCorrelation.FirstCrossingPoint);
  marker(fPeakSeries, fCorrelation.FirstArrivalPeak);
}

const QList<QPointF>& TOvAppPageUsblSignal::BaselinePoints(int series) const {
  return uBaselineChart->DrawnPoints(fBaselineSeries[static_cast<size_t>(series)]);
}

void TOvAppPageUsblSignal::BaselineChartClear() {
  // The zoom is undone before the histories are emptied, so the draw below resets the time axis to
  // 0..1.
  uBaselineChart->UndoZoomAll();
  for (size_t i = 0; i < fBaselineHistory.size(); ++i) {
    fBaselineHistory[i].Clear();
    uBaselineChart->SetDrawnPoints(fBaselineSeries[i], {});
  }
  BaselineChartDraw();
}

void TOvAppPageUsblSignal::BaselineChartDraw() {
  // A hidden page only marks the chart stale and returns, and no refresh timing changes.
  if (!isVisible()) {
    fBaselineStale = true;
    return;
  }
  fBaselineStale = false;
  // Each draw clears the pending mark, stops the refresh timer and restarts the refresh clock,
  // whatever triggered it.
  fBaselinePending = false;
  fBaselineTimer->stop();
  fBaselineDrawn.start();
  TOvSignalChart* c = uBaselineChart;
  int count = 0;
  // The time axis covers the longest history, because the series can hold different counts.
  for (const TOvStripChartHistory& h : fBaselineHistory) count = std::max(count, h.Count());
  if (!c->Zoomed()) {
    // A round upper end: the axis moves only now and then, not with every report.
    TOvSignalChart::SetAxisRange(c->AxisX(), 0, OvStripChartAutoMax(0, std::max(count - 1, 1)));
  }
  float fitLo = 0, fitHi = 0;
  double fitMax = kFitErrorStep;
  if (fBaselineHistory[serFitError].Range(fitLo, fitHi) && std::isfinite(fitHi)) {
    // Example: a largest fit error of 5.3 gives ceil(2.65) × 2 = 6, and 1.0 gives 2. With an empty
    // history the axis stays at one step.
    fitMax = std::max(kFitErrorStep, std::ceil(fitHi / kFitErrorStep) * kFitErrorStep);
  }
  TOvSignalChart::SetAxisRange(c->AxisRight(), 0, fitMax);

  // Wide lines are costly to stroke, so these series get one point per pixel column: the
  // smallest and largest of every pair of columns. The chart draws them itself.
  const int columns = std::max(1, c->Columns() / 2);
  // Series with fewer points than the axis shows end early: each one's visible range is clamped to
  // its own count.
  for (size_t s = 0; s < fBaselineSeries.size(); ++s) {
    QLineSeries* series = fBaselineSeries[s];
    // Hidden series are refilled when they are shown.
    if (!series->isVisible()) continue;
    const TOvStripChartHistory& h = fBaselineHistory[s];
    int first = 0, last = -1;
    VisibleRange(c->AxisX()->min(), c->AxisX()->max(), h.Count(), first, last);
    OvSignalChartThin(
        first, last, columns, [&h](int i) { return static_cast<double>(h.At(i)); }, fPoints);
    c->SetDrawnPoints(series, fPoints);
  }
}

bool TOvAppPageUsblSignal::AllowSignalScroll(Qt::Orientation axis, double lo, double hi) const {
  // Scrolling is allowed only while the view stays within 0 to the current full range, which was
  // set by SignalChartUpdate.
  if (axis == Qt::Vertical) return lo >= 0 && hi <= fSignalChartYMax;
  return lo >= 0 && hi <= fSignalChartXMax;
}

bool TOvAppPageUsblSignal::AllowBaselineScroll(Qt::Orientation axis, double lo, double hi) const {
  if (axis == Qt::Vertical) return lo >= kAngleMin && hi <= kAngleMax;
  // The horizontal bound uses baseline 0's count, not the longest history's.
  return lo >= 0 && hi <= fBaselineHistory[0].Count() - 1;
}

void TOvAppPageUsblSignal::ToggleSeries(int first, int last, QPushButton* button) {
  // The new state is the opposite of the first series' state, and every series in the range gets
  // it, even one that was out of step.
  const bool show = !fBaselineSeries[static_cast<size_t>(first)]->isVisible();
  for (int i = first; i <= last; ++i) fBaselineSeries[static_cast<size_t>(i)]->setVisible(show);
  button->setChecked(show);
  // Hidden series are skipped by BaselineChartDraw, so a newly shown one needs a draw; hiding
  // needs none.
  if (show) BaselineChartDraw();
}

void TOvAppPageUsblSignal::uBaselineClearBtnClick() {
  // The handlers act only while FormEventsEnabled() is true.
  if (FormEventsEnabled()) BaselineChartClear();
}

void TOvAppPageUsblSignal::uSignalAnglesBtnClick() {
  if (FormEventsEnabled()) ToggleSeries(serAzimuth, serFitError, uSignalAnglesBtn);
}

void TOvAppPageUsblSignal::uHorizBaselinesBtnClick() {
  // Indices 0 to 2 are baselines 1-0, 2-0 and 2-1.
  if (FormEventsEnabled()) ToggleSeries(0, 2, uHorizBaselinesBtn);
}

void TOvAppPageUsblSignal::uVertBaselinesBtnClick() {
  // Indices 3 to 5 are baselines 3-0, 3-1 and 3-2.
  if (FormEventsEnabled()) ToggleSeries(3, 5, uVertBaselinesBtn);
}

void TOvAppPageUsblSignal::uSignalChartDblClick() {
  // An unzoomed chart ignores double clicks; a zoomed one returns to the trace's full ranges and
  // is refilled for them.
  if (!uSignalChart->Zoomed()) return;
  uSignalChart->ZoomClear();
  SignalChartFullView();
  SignalChartDraw();
}

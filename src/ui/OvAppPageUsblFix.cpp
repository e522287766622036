/*
 * Shows the remote beacons' acoustic fixes on a plan plot and in a per-beacon table, with the
 * local beacon held at the origin. The constructor builds the widgets; DoFormCreate then fills in
 * beacon colours, two plot series per beacon and the table rows, so it must run before any fix
 * arrives. Each XCVR_FIX report is stored per beacon, plotted when its position is usable and
 * written to that beacon's table row. The navigator's FixLocated signal then fills in latitude and
 * longitude. Visibility is shared with the BeaconEnabled setting and re-read on every form update
 * and show.
 */
#include "ui/OvAppPageUsblFix.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "core/OvNavigator.h"
#include "core/OvSettings.h"
#include "messages/OvCmdMsgAco.h"
#include "ui/OvFixNavBar.h"
#include "ui/OvGridColumns.h"
#include "ui/OvPlanPlot.h"
#include "ui/OvWidgets.h"

namespace {

// The plan view's half-width before the first fit, in metres.
constexpr double kRangeInitial = 100.0;
// The table's column width and the least height it keeps beside the plan view.
constexpr int kGridColumnWidth = 80;
constexpr int kGridMinHeight = 75;

// Built with fromUtf8 at its use because the separators are not ASCII.
const char* const kGestureHint =
    "Drag down-right: zoom in · drag up-left: back · right-drag: pan · "
    "wheel: zoom at cursor · Home: fit · double-click: clear";

// One colour per beacon identifier 1 to 15.
constexpr QRgb kBeaconColors[kOvBeaconCount] = {0x884400, 0xFF0000, 0xFF8800, 0xFFFF00, 0x88FF00,
                                                0x00FF00, 0x00FF88, 0x00FFFF, 0x0088FF, 0x0000FF,
                                                0x8800FF, 0xFF00FF, 0xFF0088, 0x888888, 0x444444};

// A fix column of the table: its header, the format of its value and the flag the value
// needs ("N/A" without it).
struct TFixColumn {
  int Column;
  const char* Header;
  const char* Format;
  bool NeedsFlag;
  // Consulted only when NeedsFlag is set, so the attitude and VOS columns are always printed
  // whatever their Flag says.
  EOvCmdXcvrFixFlag Flag;
  // Reads the column's number from a fix; each table entry gives it as a captureless lambda, which
  // converts to this function pointer.
  double (*Value)(const TOvCmdXcvrFix& fix);
};

// Range columns need FIX_RANGE_VALID, signal angles FIX_USBL_VALID, and position columns
// FIX_POSITION_VALID. Northing is taken from Position.Y and Easting from Position.X.
const TFixColumn kFixColumns[] = {
    {TOvAppPageUsblFix::colAttYaw, "Att Yaw", "%0.1f \u00B0", false, FIX_RANGE_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Attitude.Yaw; }},
    {TOvAppPageUsblFix::colAttPitch, "Att Pitch", "%0.1f \u00B0", false, FIX_RANGE_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Attitude.Pitch; }},
    {TOvAppPageUsblFix::colAttRoll, "Att Roll", "%0.1f \u00B0", false, FIX_RANGE_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Attitude.Roll; }},
    {TOvAppPageUsblFix::colVos, "VOS", "%0.1f m/s", false, FIX_RANGE_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Vos; }},
    {TOvAppPageUsblFix::colRangeTime, "Range Time", "%0.1f s", true, FIX_RANGE_VALID,
     [](const TOvCmdXcvrFix& f) { return f.RangeTime; }},
    {TOvAppPageUsblFix::colRangeDist, "Range Dist", "%0.1f m", true, FIX_RANGE_VALID,
     [](const TOvCmdXcvrFix& f) { return f.RangeDist; }},
    {TOvAppPageUsblFix::colSigAzimuth, "Sig Azimuth", "%0.1f \u00B0", true, FIX_USBL_VALID,
     [](const TOvCmdXcvrFix& f) { return f.UsblAngle.Azimuth; }},
    {TOvAppPageUsblFix::colSigElevation, "Sig Elevation", "%0.1f \u00B0", true, FIX_USBL_VALID,
     [](const TOvCmdXcvrFix& f) { return f.UsblAngle.Elevation; }},
    {TOvAppPageUsblFix::colPosNorthing, "Pos Northing", "%0.1f m", true, FIX_POSITION_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Position.Y; }},
    {TOvAppPageUsblFix::colPosEasting, "Pos Easting", "%0.1f m", true, FIX_POSITION_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Position.X; }},
    {TOvAppPageUsblFix::colPosDepth, "Pos Depth", "%0.1f m", true, FIX_POSITION_VALID,
     [](const TOvCmdXcvrFix& f) { return f.Position.Z; }},
};

// A small square of the beacon's colour with a black outline, shown before the row's name.
QIcon ColorSquare(const QColor& color) {
  // 10 by 10 pixels; the 9 by 9 rectangle drawn with a one-pixel pen fills it edge to edge.
  QPixmap pixmap(10, 10);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(color);
  p.drawRect(0, 0, 9, 9);
  return QIcon(pixmap);
}

}  // namespace

TOvAppPageUsblFix::TOvAppPageUsblFix(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageUsblFix"));
  setWindowTitle(QStringLiteral("Fix"));
  // Only builds widgets; colours, series and rows are added later in DoFormCreate, which relies on
  // uFixPlot and uFixGrid existing by then.
  BuildControls();
}

void TOvAppPageUsblFix::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The plot on the left, as large as the page's height allows; beside it the navigation line,
  // the table and the plot's gestures with the Fit button.
  OV_NEW(uFixSplitter, QSplitter, Qt::Horizontal, this);
  uFixSplitter->setChildrenCollapsible(false);
  layout->addWidget(uFixSplitter);
  OV_NEW(uFixPlot, TOvPlanPlot, uFixSplitter);
  uFixSplitter->addWidget(uFixPlot);

  auto* side = new QWidget(uFixSplitter);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->setSpacing(2);
  uFixNavBar = new TOvFixNavBar(side);
  sideLayout->addWidget(uFixNavBar);
  OV_NEW(grpBeacons, QGroupBox, QStringLiteral("Beacons"), side);
  auto* gridLayout = new QVBoxLayout(grpBeacons);
  gridLayout->setContentsMargins(4, 2, 4, 4);
  OV_NEW(uFixGrid, QTableWidget, grpBeacons);
  gridLayout->addWidget(uFixGrid);
  sideLayout->addWidget(grpBeacons, 1);
  // At least the designed height, and never less than its title and a few rows need.
  uFixGrid->setMinimumHeight(kGridRowsMin * (uFixGrid->fontMetrics().height() + 8));
  grpBeacons->setMinimumHeight(std::max(kGridMinHeight, grpBeacons->minimumSizeHint().height()));

  auto* plotBar = new QHBoxLayout();
  OV_NEW(uFixHintLbl, QLabel, QString::fromUtf8(kGestureHint), side);
  uFixHintLbl->setForegroundRole(QPalette::PlaceholderText);
  // Two lines at the narrowest (half the text and room for where the words break), and the
  // page's smallest height has room for them.
  uFixHintLbl->setWordWrap(true);
  const QFontMetrics hintMetrics = uFixHintLbl->fontMetrics();
  // For example, a hint 600 pixels wide with 7-pixel average characters gives 300 + 28 = 328
  // pixels.
  uFixHintLbl->setMinimumWidth(hintMetrics.horizontalAdvance(uFixHintLbl->text()) / 2 +
                               4 * hintMetrics.averageCharWidth());
  // The height the wrapped text needs at that narrowest width, so the label can never clip its
  // second line.
  uFixHintLbl->setMinimumHeight(uFixHintLbl->heightForWidth(uFixHintLbl->minimumWidth()));
  plotBar->addWidget(uFixHintLbl, 1);
  OV_NEW(uFixFitBtn, QPushButton, QStringLiteral("Fit"), side);
  uFixFitBtn->setToolTip(QStringLiteral("Show every beacon (Home)"));
  plotBar->addWidget(uFixFitBtn, 0, Qt::AlignBottom);
  sideLayout->addLayout(plotBar);
  uFixSplitter->addWidget(side);
  // The plot pane keeps its size when the splitter grows and the side pane takes the extra.
  // resizeEvent overrides both until the divider is moved.
  uFixSplitter->setStretchFactor(0, 0);
  uFixSplitter->setStretchFactor(1, 1);
  // Once the operator moves the divider, the page no longer places it on a resize.
  connect(uFixSplitter, &QSplitter::splitterMoved, this, [this] { fPlotPaneFixed = true; });

  auto* fitKey = new QShortcut(QKeySequence(Qt::Key_Home), this);
  // Anywhere in the window while this page is shown.
  fitKey->setContext(Qt::WindowShortcut);
  // The Home key and the Fit button both go to the same plot slot.
  connect(fitKey, &QShortcut::activated, uFixPlot, &TOvPlanPlot::Fit);
  connect(uFixFitBtn, &QPushButton::clicked, uFixPlot, &TOvPlanPlot::Fit);
  connect(uFixPlot, &TOvPlanPlot::DoubleClicked, this, &TOvAppPageUsblFix::uFixPlotDblClick);
  // The navigation bar follows the mouse over the plot and is cleared when the mouse leaves it.
  connect(uFixPlot, &TOvPlanPlot::CursorMoved, uFixNavBar, &TOvFixNavBar::SetCursor);
  connect(uFixPlot, &TOvPlanPlot::CursorLeft, uFixNavBar, &TOvFixNavBar::ClearCursor);
}

TOvSettings* TOvAppPageUsblFix::Settings() const {
  // Null without an application. VisibilityFromSettings then treats every beacon as enabled, and
  // uFixGridVisibleClick writes nothing.
  return OvApp ? OvApp->Settings() : nullptr;
}

int TOvAppPageUsblFix::LocalBeaconId() const {
  // 0 fails ValidId, so while it is unknown no beacon 1 to 15 is treated as local.
  return OvApp ? OvApp->BeaconSettings().XcvrBeaconId : 0;
}

QColor TOvAppPageUsblFix::BeaconColor(int beaconId) const {
  // Identifiers are 1-based and the arrays 0-based: beacon 1 is index 0. Other identifiers give an
  // invalid QColor.
  return ValidId(beaconId) ? fBeaconColor[static_cast<size_t>(beaconId - 1)] : QColor();
}

const TOvCmdXcvrFix& TOvAppPageUsblFix::BeaconFix(int beaconId) const {
  // Every identifier outside 1 to 15 shares this all-zero fix, so the returned reference is always
  // usable.
  static const TOvCmdXcvrFix kNone{};
  return ValidId(beaconId) ? fBeaconFix[static_cast<size_t>(beaconId - 1)] : kNone;
}

int TOvAppPageUsblFix::BeaconTrack(int beaconId) const {
  return ValidId(beaconId) ? fBeaconTrack[static_cast<size_t>(beaconId - 1)] : -1;
}

int TOvAppPageUsblFix::BeaconDot(int beaconId) const {
  // The dot series' index is held in fBeaconId. Both this and BeaconTrack give -1 for identifiers
  // outside 1 to 15.
  return ValidId(beaconId) ? fBeaconId[static_cast<size_t>(beaconId - 1)] : -1;
}

QCheckBox* TOvAppPageUsblFix::VisibleCheck(int beaconId) const {
  return ValidId(beaconId) ? fVisibleChecks[static_cast<size_t>(beaconId - 1)] : nullptr;
}

void TOvAppPageUsblFix::DoFormCreate() {
  TOvAppPage::DoFormCreate();
  // Fixes reach HandleXcvrFix only through this registration.
  On(EOvCmdId::XCVR_FIX, &TOvAppPageUsblFix::HandleXcvrFix);
  // Without a navigator, the nav bar gets none and the latitude and longitude columns stay hidden,
  // as nothing calls FixLocated.
  if (OvApp && OvApp->Navigator()) {
    uFixNavBar->SetNavigator(OvApp->Navigator());
    connect(OvApp->Navigator(), &TOvNavigator::FixLocated, this, &TOvAppPageUsblFix::FixLocated);
  }
  // Must come before the series and FixGridInit, which both read colours through BeaconColor.
  for (int i = 0; i < kOvBeaconCount; ++i) fBeaconColor[static_cast<size_t>(i)] = kBeaconColors[i];
  uFixPlot->SetAxisTitles(QStringLiteral("Easting (X)"), QStringLiteral("Northing (Y)"));
  // A view ±100 m each way around the local beacon until the first Fit.
  uFixPlot->SetRange(-kRangeInitial, kRangeInitial, -kRangeInitial, kRangeInitial);
  for (int id = 1; id <= kOvBeaconCount; ++id) {
    const QColor color = BeaconColor(id);
    const size_t i = static_cast<size_t>(id - 1);
    // Series are created beacon by beacon, and the returned indices are kept for BeaconTrack and
    // BeaconDot. The track's capacity is kTrackMax and the dot's is 1.
    fBeaconTrack[i] = uFixPlot->AddSeries(EOvPlanPlotKind::Line, QStringLiteral("Track %1").arg(id),
                                          color, kTrackMax);
    uFixPlot->SetSeriesLineWidth(fBeaconTrack[i], 2);
    fBeaconId[i] =
        uFixPlot->AddSeries(EOvPlanPlotKind::Points, QStringLiteral("Beacon %1").arg(id), color, 1);
    uFixPlot->SetSeriesPointSize(fBeaconId[i], 8);
    // A beacon outside the view shows as an arrow with its number at the plot's edge.
    uFixPlot->SetSeriesMarker(fBeaconId[i], QString::number(id));
  }
  FixGridInit();
}

void TOvAppPageUsblFix::RegisterNotifications() {
  TOvAppPage::RegisterNotifications();
  // Both a change of beacon settings (a possible new local identifier) and applied tool settings
  // rerun DoFormUpdate; the notification itself is ignored.
  RegisterNotify(OV_NOTIFY_BEACON_SETTINGS, &TOvAppPageUsblFix::DoNotify);
  RegisterNotify(OV_NOTIFY_SETTINGS_APPLY, &TOvAppPageUsblFix::DoNotify);
}

void TOvAppPageUsblFix::DoNotify(TKvAppNotification& notification) {
  (void)notification;
  FormUpdate();
}

void TOvAppPageUsblFix::DoFormUpdate() {
  const int local = LocalBeaconId();
  // A beacon that is no longer the local one is not at the origin any more.
  if (fLocalId != local && ValidId(fLocalId)) FixClear(fLocalId);
  fLocalId = local;
  for (int id = 1; id <= kOvBeaconCount; ++id) {
    if (id == local) {
      LocalBeaconReset(id);
    } else {
      VisibilityFromSettings(id);
    }
    // Also blanks the new local beacon's row and refills the old one's from its stored fix.
    FixGridRow(id);
  }
}

void TOvAppPageUsblFix::resizeEvent(QResizeEvent* event) {
  TOvAppPage::resizeEvent(event);
  if (fPlotPaneFixed) return;
  // The plot's pane about square (its axes' labels take a little more width than height),
  // leaving the table at least two fifths of the page.
  const int plotWidth = std::min(height() + 2 * fontMetrics().height(), width() * 3 / 5);
  // The max keeps the table's share positive when the page is narrower than the plot width.
  uFixSplitter->setSizes({plotWidth, std::max(1, width() - plotWidth)});
}

void TOvAppPageUsblFix::showEvent(QShowEvent* event) {
  TOvAppPage::showEvent(event);
  // Catches changes to BeaconEnabled made on another page while this one was hidden.
  BeaconVisibilityUpdate();
}

void TOvAppPageUsblFix::BeaconVisibilityUpdate() {
  // Blocks form events while the boxes are set, so uFixGridVisibleClick ignores them and does not
  // write the settings back.
  TOvFormEventsBlock block(*this);
  const int local = LocalBeaconId();
  for (int id = 1; id <= kOvBeaconCount; ++id) {
    // The local beacon is skipped: it keeps the state LocalBeaconReset gave it.
    if (id != local) VisibilityFromSettings(id);
  }
}

void TOvAppPageUsblFix::VisibilityFromSettings(int beaconId) {
  const TOvSettings* settings = Settings();
  const bool enabled = settings ? settings->BeaconEnabled(beaconId) : true;
  if (QCheckBox* check = VisibleCheck(beaconId)) {
    // Re-enabled because the box may have been disabled while this beacon was the local one.
    check->setEnabled(true);
    check->setChecked(enabled);
  }
  uFixPlot->SetSeriesVisible(BeaconDot(beaconId), enabled);
  uFixPlot->SetSeriesVisible(BeaconTrack(beaconId), enabled);
}

void TOvAppPageUsblFix::LocalBeaconReset(int beaconId) {
  if (QCheckBox* check = VisibleCheck(beaconId)) {
    // The local beacon's box is unchecked and locked: its visibility is fixed here, not taken from
    // BeaconEnabled.
    check->setChecked(false);
    check->setEnabled(false);
  }
  uFixPlot->SetSeriesVisible(BeaconDot(beaconId), true);
  uFixPlot->SetSeriesVisible(BeaconTrack(beaconId), false);
  FixClear(beaconId);
  // An all-zero position puts the dot at the origin with depth 0 in its label, and also starts its
  // hidden track there.
  FixAdd(beaconId, TCartesian<double>{});
}

void TOvAppPageUsblFix::FixAdd(int beaconId, const TCartesian<double>& position) {
  if (!ValidId(beaconId)) return;
  // Only easting and northing are plotted; depth goes into the label. For example, beacon 4 at
  // depth 7.0 is labelled "4 (DPT=7.0m)".
  const QPointF point(position.X, position.Y);
  // The plot repaints once for both changes, on its next paint.
  uFixPlot->SeriesClear(BeaconDot(beaconId));
  uFixPlot->SeriesAdd(BeaconDot(beaconId), point,
                      QString::asprintf("%d (DPT=%.1fm)", beaconId, position.Z));
  uFixPlot->SeriesAdd(BeaconTrack(beaconId), point);
}

void TOvAppPageUsblFix::FixClear(int beaconId) {
  if (!ValidId(beaconId)) return;
  uFixPlot->SeriesClear(BeaconDot(beaconId));
  uFixPlot->SeriesClear(BeaconTrack(beaconId));
}

void TOvAppPageUsblFix::FixClearAll() {
  for (int id = 1; id <= kOvBeaconCount; ++id) FixClear(id);
  const int local = LocalBeaconId();
  if (ValidId(local)) {
    // Re-applied because the local beacon must stay on show at the origin after a clear, whatever
    // was set before.
    uFixPlot->SetSeriesVisible(BeaconDot(local), true);
    uFixPlot->SetSeriesVisible(BeaconTrack(local), false);
    FixAdd(local, TCartesian<double>{});
  }
}

void TOvAppPageUsblFix::HandleXcvrFix(const TOvCmdMsgRxXcvrFix& msg) {
  // Undecodable reports are dropped, as are source identifiers outside 1 to 15.
  if (!msg.DecodeValid()) return;
  const TOvCmdXcvrFix& fix = msg.Fix();
  const int id = fix.SrcId;
  if (!ValidId(id)) return;
  // Stored even when the position is unusable, so the table still shows range, angle and attitude.
  fBeaconFix[static_cast<size_t>(id - 1)] = fix;
  // A position that the beacon's filter marked as an error is tabulated but not plotted.
  if (fix.Flags.Contains(FIX_POSITION_VALID) && !fix.Flags.Contains(FIX_POSITION_FLTERR)) {
    FixAdd(id, fix.Position);
  }
  FixGridRow(id);
}

void TOvAppPageUsblFix::FixGridInit() {
  uFixGrid->clear();
  uFixGrid->setColumnCount(colCount);
  uFixGrid->setRowCount(kOvBeaconCount);
  QStringList headers;
  // Filled with empty strings first, so the indexed assignments below have entries to replace; the
  // Beacon column keeps an empty header.
  for (int c = 0; c < colCount; ++c) headers << QString();
  headers[colVisible] = QStringLiteral("Visible");
  headers[colLatitude] = QStringLiteral("Latitude");
  headers[colLongitude] = QStringLiteral("Longitude");
  for (const TFixColumn& col : kFixColumns) headers[col.Column] = QString::fromUtf8(col.Header);
  uFixGrid->setHorizontalHeaderLabels(headers);
  uFixGrid->verticalHeader()->hide();
  uFixGrid->verticalHeader()->setDefaultSectionSize(uFixGrid->fontMetrics().height() + 8);
  uFixGrid->setSelectionMode(QAbstractItemView::NoSelection);
  uFixGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every column fits its header and its widest usual value; the first also its colour square.
  const int square = uFixGrid->iconSize().width() > 0 ? uFixGrid->iconSize().width() + 6 : 22;
  uFixGrid->setColumnWidth(
      colBeacon, OvColumnWidthFor(uFixGrid, kGridColumnWidth,
                                  QStringLiteral("Beacon %1").arg(kOvBeaconCount), square));
  uFixGrid->setColumnWidth(colVisible,
                           OvColumnWidthFor(uFixGrid, kGridColumnWidth, headers[colVisible]));
  for (const TFixColumn& col : kFixColumns) {
    // A negative four-digit sample, e.g. "-1234.5 m" for "%0.1f m". The column takes the larger of
    // the widths for this sample and for the header.
    const QString widest = QString::asprintf(col.Format, -1234.5);
    uFixGrid->setColumnWidth(
        col.Column, std::max(OvColumnWidthFor(uFixGrid, kGridColumnWidth, widest),
                             OvColumnWidthFor(uFixGrid, kGridColumnWidth, headers[col.Column])));
  }
  // Wide enough for six decimals and the hemisphere; shown once a fix has been located.
  for (int c : {colLatitude, colLongitude}) {
    uFixGrid->setColumnWidth(
        c, OvColumnWidthFor(uFixGrid, kGridColumnWidth, TOvFixNavBar::LongitudeText(-179.123456)));
    // Hidden until FixLocated gets a point with a valid geographic position; they stay shown until
    // FixGridInit runs again.
    uFixGrid->setColumnHidden(c, true);
  }
  for (int id = 1; id <= kOvBeaconCount; ++id) {
    const int row = id - 1;
    auto* name = new QTableWidgetItem(ColorSquare(BeaconColor(id)),
                                      QString::asprintf("Beacon %u", static_cast<unsigned>(id)));
    // Enabled only: cells can be neither selected nor edited.
    name->setFlags(Qt::ItemIsEnabled);
    uFixGrid->setItem(row, colBeacon, name);
    for (int c = colAttYaw; c < colCount; ++c) {
      auto* item = new QTableWidgetItem();
      item->setFlags(Qt::ItemIsEnabled);
      uFixGrid->setItem(row, c, item);
    }
    // The check box sits in a centring container widget, as a cell widget, rather than as a
    // checkable item.
    auto* cell = new QWidget(uFixGrid);
    auto* cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->setAlignment(Qt::AlignCenter);
    auto* check = new QCheckBox(cell);
    check->setObjectName(QStringLiteral("uFixVisibleChk%1").arg(id));
    cellLayout->addWidget(check);
    uFixGrid->setCellWidget(row, colVisible, cell);
    // Stored at row = id - 1, the index VisibleCheck reads.
    fVisibleChecks[static_cast<size_t>(row)] = check;
    connect(check, &QCheckBox::clicked, this,
            [this, id](bool checked) { uFixGridVisibleClick(id, checked); });
  }
}

void TOvAppPageUsblFix::FixGridRow(int beaconId) {
  if (!ValidId(beaconId)) return;
  const int row = beaconId - 1;
  const bool local = beaconId == LocalBeaconId();
  const TOvCmdXcvrFix& fix = BeaconFix(beaconId);
  for (const TFixColumn& col : kFixColumns) {
    QString text;
    // The local beacon's row stays blank: it is the origin, not a fix.
    if (!local) {
      text = (col.NeedsFlag && !fix.Flags.Contains(col.Flag))
                 ? QStringLiteral("N/A")
                 : QString::asprintf(col.Format, col.Value(fix));
    }
    uFixGrid->item(row, col.Column)->setText(text);
  }
  // The geographic columns come from the navigator (FixLocated, just before); a fix without a
  // usable position has none.
  const bool located =
      fix.Flags.Contains(FIX_POSITION_VALID) && !fix.Flags.Contains(FIX_POSITION_FLTERR);
  // Rows with a usable position keep the latitude and longitude written by FixLocated.
  if (local || !located) {
    const QString text = local ? QString() : QStringLiteral("N/A");
    uFixGrid->item(row, colLatitude)->setText(text);
    uFixGrid->item(row, colLongitude)->setText(text);
  }
}

void TOvAppPageUsblFix::FixLocated(const TOvNavTrackPoint& point) {
  // No geographic text for identifiers outside 1 to 15 or for the local beacon, whose row stays
  // blank.
  if (!ValidId(point.Beacon) || point.Beacon == LocalBeaconId()) return;
  const int row = point.Beacon - 1;
  if (point.GeoValid) {
    uFixGrid->setColumnHidden(colLatitude, false);
    uFixGrid->setColumnHidden(colLongitude, false);
  }
  uFixGrid->item(row, colLatitude)
      ->setText(point.GeoValid ? TOvFixNavBar::LatitudeText(point.Latitude)
                               : QStringLiteral("N/A"));
  uFixGrid->item(row, colLongitude)
      ->setText(point.GeoValid ? TOvFixNavBar::LongitudeText(point.Longitude)
                               : QStringLiteral("N/A"));
}

void TOvAppPageUsblFix::uFixPlotDblClick() {
  FixClearAll();
  // The tracks kept for export are the ones on show: cleared together.
  if (OvApp && OvApp->Navigator()) OvApp->Navigator()->ClearTracks();
}

void TOvAppPageUsblFix::uFixGridVisibleClick(int beaconId, bool checked) {
  // Ignored while form events are blocked, and for the local beacon, whose box is disabled anyway.
  if (!FormEventsEnabled() || beaconId == LocalBeaconId()) return;
  // Written first, so the acoustic page and the next VisibilityFromSettings see the same choice.
  if (TOvSettings* settings = Settings()) settings->SetBeaconEnabled(beaconId, checked);
  uFixPlot->SetSeriesVisible(BeaconDot(beaconId), checked);
  uFixPlot->SetSeriesVisible(BeaconTrack(beaconId), checked);
}

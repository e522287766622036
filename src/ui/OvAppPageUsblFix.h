#pragma once
// The "Fix" page: where the remote beacons are, from the local beacon's acoustic fixes
// (XCVR_FIX reports). A square plan view centred on the local beacon at the origin shows per
// beacon its latest position as a dot with a label and its recent positions as a track, in
// the beacon's own colour; the table beside it lists the latest fix of each beacon 1 to 15.
//
// A beacon's "Visible" check box shows or hides it in the plot. Its state is the tool setting
// BeaconEnabled of that beacon, the same flag that puts the beacon in the acoustic page's
// batch: the page writes the setting when the box is clicked and reads it back whenever it is
// updated or shown, so a change made on either page holds for both.

#include <QColor>
#include <array>

#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvAppPage.h"
#include "util/OvBeaconId.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class TOvFixNavBar;
class TOvPlanPlot;
struct TOvNavTrackPoint;
class TOvCmdMsgRxXcvrFix;
class TOvSettings;

class TOvAppPageUsblFix : public TOvAppPage {
  Q_OBJECT
 public:
  static constexpr int kTrackMax = 1000;
  // The table shows at least its header and this many rows.
  static constexpr int kGridRowsMin = 4;

  // Table columns.
  enum : int {
    colBeacon = 0,
    colVisible,
    colAttYaw,
    colAttPitch,
    colAttRoll,
    colVos,
    colRangeTime,
    colRangeDist,
    colSigAzimuth,
    colSigElevation,
    colPosNorthing,
    colPosEasting,
    colPosDepth,
    colLatitude,
    colLongitude,
    colCount
  };

  explicit TOvAppPageUsblFix(QWidget* parent = nullptr);

  // Adds one position (easting X, northing Y, depth Z in metres) for a beacon 1 to 15: its
  // dot moves there with the label "<id> (DPT=<depth>m)" and its track keeps the latest
  // kTrackMax positions. Other identifiers are ignored.
  void FixAdd(int beaconId, const TCartesian<double>& position);
  // Empties a beacon's dot and track (1 to 15; others ignored).
  void FixClear(int beaconId);
  // Empties every beacon; the local beacon is put back at the origin.
  void FixClearAll();
  void FixGridInit();
  void FixGridRow(int beaconId);
  // Takes every remote beacon's visibility from BeaconEnabled again (the acoustic page may
  // have changed it).
  void BeaconVisibilityUpdate();

  // The local beacon's identifier from the beacon settings (0 when unknown).
  int LocalBeaconId() const;
  QColor BeaconColor(int beaconId) const;
  // The latest fix of a beacon 1 to 15 (all zero before one arrives).
  const TOvCmdXcvrFix& BeaconFix(int beaconId) const;
  // The plot series of a beacon 1 to 15: its track and its dot.
  int BeaconTrack(int beaconId) const;
  int BeaconDot(int beaconId) const;
  // The "Visible" check box of a beacon's row.
  QCheckBox* VisibleCheck(int beaconId) const;

  // Controls, named as their objectName.
  TOvFixNavBar* uFixNavBar = nullptr;
  QSplitter* uFixSplitter = nullptr;
  TOvPlanPlot* uFixPlot = nullptr;
  QLabel* uFixHintLbl = nullptr;      // the plot's mouse gestures
  QPushButton* uFixFitBtn = nullptr;  // "Fit": every beacon in view (also the Home key)
  QGroupBox* grpBeacons = nullptr;
  QTableWidget* uFixGrid = nullptr;

 protected:
  void DoFormCreate() override;
  void DoFormUpdate() override;
  void DoNotify(TKvAppNotification& notification) override;
  void RegisterNotifications() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void uFixPlotDblClick();
  void uFixGridVisibleClick(int beaconId, bool checked);

 private:
  void BuildControls();
  void HandleXcvrFix(const TOvCmdMsgRxXcvrFix& msg);
  // A fix the navigator located: its row's latitude and longitude.
  void FixLocated(const TOvNavTrackPoint& point);
  // Shows or hides a remote beacon's dot and track from BeaconEnabled, and sets its box.
  void VisibilityFromSettings(int beaconId);
  // Puts the local beacon at the origin: dot shown, track hidden.
  void LocalBeaconReset(int beaconId);
  TOvSettings* Settings() const;
  static bool ValidId(int beaconId) { return beaconId >= 1 && beaconId <= kOvBeaconCount; }

  // The operator placed the divider between plot and table: resizes keep it.
  bool fPlotPaneFixed = false;
  std::array<QColor, kOvBeaconCount> fBeaconColor;
  std::array<int, kOvBeaconCount> fBeaconTrack{};
  std::array<int, kOvBeaconCount> fBeaconId{};
  std::array<TOvCmdXcvrFix, kOvBeaconCount> fBeaconFix{};
  std::array<QCheckBox*, kOvBeaconCount> fVisibleChecks{};
  // The local beacon at the last update, so that a beacon that stops being local loses the
  // dot it had at the origin.
  int fLocalId = 0;
};

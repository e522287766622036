#pragma once
// The "Acoustic" page: ranges and talks to the remote beacons through the local beacon. A grid
// row per beacon identifier 1 to 15 has PING and ECHO buttons, a check box that includes the
// beacon in batch operation, and the latest acoustic activity with that beacon (age, event
// lines, range, position, signal strength). A batch runs PING or ECHO over the included
// beacons one after another, waiting for each answer and then the batch interval. The tools
// select standard or enhanced requests, hold the ECHO payload and ask for a receiver noise
// analysis. Every acoustic event is signalled by a short tone.
//
// The grid is recomputed every 250 ms and after each event; cell buttons and check boxes are
// added only when missing, never recreated. Time comes from an acoustic clock (the system
// clock in the program, a stepped one in tests).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/KvAppNotifier.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvAcousticClock.h"
#include "ui/OvAppPage.h"
#include "ui/OvBeaconGridState.h"
#include "ui/OvToneQueue.h"
#include "util/OvBeaconId.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TOvCmdMsgRxXcvrAnalyse;
class TOvCmdMsgRxXcvrFix;
class TOvSettings;

class TOvAppPageAcoustic : public TOvAppPage {
  Q_OBJECT
 public:
  static constexpr int kGridIntervalMs = 250;

  // Grid columns.
  enum : int {
    colBeacon = 0,
    colPing,
    colEcho,
    colBatch,
    colAge,
    colXcvr,
    colRange,
    colPosition,
    colRssi,
    colCount
  };

  explicit TOvAppPageAcoustic(QWidget* parent = nullptr);
  // A page on the given clock (not owned; it must outlive the page).
  explicit TOvAppPageAcoustic(TOvAcousticClock& clock, QWidget* parent = nullptr);
  ~TOvAppPageAcoustic() override;

  // Requests to the local beacon.
  void CmdMsgTxPingSend(int destId);
  void CmdMsgTxEchoSend(int destId, const std::vector<uint8_t>& data);
  // ECHO with the payload field's text as 8-bit characters, at most 31.
  void EchoSendPayload(int destId);
  void CmdMsgTxXcvrAnalyse();

  // The batch.
  void BatchStart(TOvBeaconBatchMode mode);
  void BatchStop();
  void BatchNext();
  void BatchContinue();

  // The grid.
  void GridInit();
  void GridRefresh();
  void GridRefreshRow(int row);

  // Row state updates (ignored outside 1..15).
  void BeaconEvent(int id, EOvBeaconState state, const std::string& text, const TOvCmdXcvrFix* fix,
                   EOvCmdStatus status, EOvCmdId command);
  void BeaconSending(int id, const std::string& text);

  // State, for the window and for tests.
  TOvBeaconBatchMode BatchMode() const { return fBatchMode; }
  int BatchId() const { return fBatchId; }
  int BeaconActive() const { return fBeaconActive; }
  // The state of beacon `id` (1..15).
  const TOvBeaconState& BeaconState(int id) const;
  // The local beacon's identifier from the beacon settings (0 when unknown).
  int LocalBeaconId() const;
  TOvToneQueue& Tones() { return fTones; }
  const TOvAcousticTimer& BatchTimer() const { return *fBatchTimer; }
  const TOvAcousticTimer& GridTimer() const { return *fGridTimer; }
  // The cell controls of a beacon's row (nullptr when the row has none).
  QPushButton* PingButton(int id) const;
  QPushButton* EchoButton(int id) const;
  QCheckBox* BatchCheck(int id) const;

  // Controls, named as their objectName.
  QTableWidget* uBeaconGrid = nullptr;
  QGroupBox* grpBatch = nullptr;
  QPushButton* uBatchStopBtn = nullptr;
  QPushButton* uBatchPingBtn = nullptr;
  QPushButton* uBatchEchoBtn = nullptr;
  QButtonGroup* uBatchModeGroup = nullptr;
  QDoubleSpinBox* uBatchIntervalEdit = nullptr;
  QCheckBox* uBatchRepeatChk = nullptr;
  QPushButton* uBatchEnableAllBtn = nullptr;
  QPushButton* uBatchDisableAllBtn = nullptr;
  QGroupBox* grpTools = nullptr;
  QPushButton* uXcvrAnalyseBtn = nullptr;
  QComboBox* uPingTypeCmb = nullptr;
  QComboBox* uEchoTypeCmb = nullptr;
  QLineEdit* uEchoPayloadEdit = nullptr;

 protected:
  void DoFormCreate() override;
  void DoFormDestroy() override;
  void DoFormUpdate() override;
  void DoNotify(TKvAppNotification& notification) override;
  void RegisterNotifications() override;

 private slots:
  void uBatchStopBtnClick();
  void uBatchPingBtnClick();
  void uBatchEchoBtnClick();
  void uBatchEnableAllBtnClick();
  void uBatchDisableAllBtnClick();
  void uXcvrAnalyseBtnClick();
  void uBatchIntervalEditChange(double value);
  void uBatchRepeatChkClick(bool checked);
  void uPingTypeCmbChange(int index);
  void uEchoTypeCmbChange(int index);
  void uEchoPayloadEditChange(const QString& text);
  void uBeaconGridDblClick(int row, int column);

 private:
  struct TBeaconMsgDef;
  static const TBeaconMsgDef kBeaconMsgs[];

  void BuildControls();
  void RegisterHandlers();
  // Restarts the grid timer around a refresh of every row.
  void GridRestart();
  void GridRowWidgets(int row, bool local);
  void SetAllEnabled(bool value);
  void BatchTimerTick();
  void SendMsg(TOvCmdMsgTx& msg);
  TOvSettings* Settings() const;

  void HandleBeaconMsg(const TOvCmdMsgRx& rx, const TBeaconMsgDef& def);
  void HandleXcvrFix(const TOvCmdMsgRxXcvrFix& msg);
  void HandleXcvrAnalyse(const TOvCmdMsgRxXcvrAnalyse& msg);

  TOvAcousticClock& fClock;
  std::unique_ptr<TOvAcousticTimer> fGridTimer;
  std::unique_ptr<TOvAcousticTimer> fBatchTimer;
  TOvToneQueue fTones;

  TOvBeaconBatchMode fBatchMode = BATCH_NONE;
  int32_t fBatchId = 1;
  int32_t fBeaconActive = -1;
  std::array<TOvBeaconState, kOvBeaconCount + 1> fBeaconState;  // index 0 unused
};

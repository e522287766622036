/*
 * Shows one grid row per beacon, with age, transceiver text, range, position and RSSI, plus
 * per-row PING and ECHO buttons and a batch check box. One processor handler per entry of
 * kBeaconMsgs records each beacon event in fBeaconState, plays a tone and, on a response or error,
 * moves a running batch on. A batch visits the enabled beacons other than the local one in id
 * order, sending one request per step; the next step follows at once or after the batch interval.
 * A repeating grid timer refreshes the rows so ages and the highlight update; the clock is
 * injected so tests can step time.
 */
#include "ui/OvAppPageAcoustic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "core/OvSettings.h"
#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "ui/OvGridColumns.h"
#include "ui/OvSideBySide.h"
#include "ui/OvWidgets.h"
#include "util/KvFormat.h"
#include "util/KvPrompt.h"

// A PING or ECHO report (or a receive error) recorded in a beacon's row.
struct TOvAppPageAcoustic::TBeaconMsgDef {
  // The message id the entry's handler is registered for.
  EOvCmdId Cid;
  // Passed to BeaconEvent as the row's new state.
  EOvBeaconState State;
  const char* Text;  // with "%s" for the echoed payload
  bool LocalOnly;    // recorded only for the local beacon's own row
  bool Continues;    // moves a running batch on
  int Frequency;     // of the tone, Hz
};

// Continues is set only on responses and errors, so a batch waits until the addressed beacon
// answers or fails, not merely until the request is sent. Errors sound at 450 Hz, received
// messages at 650 Hz and sends at 850 Hz.
const TOvAppPageAcoustic::TBeaconMsgDef TOvAppPageAcoustic::kBeaconMsgs[] = {
    {EOvCmdId::XCVR_RX_ERROR, BEACON_ERR, "XCVR Error", true, false, 450},
    {EOvCmdId::PING_SEND, BEACON_TX, "PING Sent", false, false, 850},
    {EOvCmdId::PING_REQ, BEACON_RX_REQ, "PING Request", false, false, 650},
    {EOvCmdId::PING_RESP, BEACON_RX_RESP, "PING Responded", false, true, 650},
    {EOvCmdId::PING_ERROR, BEACON_ERR, "PING Error", false, true, 450},
    {EOvCmdId::ECHO_SEND, BEACON_TX, "ECHO Sent", false, false, 850},
    {EOvCmdId::ECHO_REQ, BEACON_RX_REQ, "ECHO Request \"%s\"", false, false, 650},
    {EOvCmdId::ECHO_RESP, BEACON_RX_RESP, "ECHO Responded \"%s\"", false, true, 650},
    {EOvCmdId::ECHO_ERROR, BEACON_ERR, "ECHO Error", false, true, 450},
};

namespace {

// How long a row stays highlighted after its last recorded event (while the age in whole
// seconds is not above this).
constexpr int kActiveSeconds = 5;

// kToneMs is the tone for each beacon message; kShortToneMs is each of the three tones of the
// filter-error alert in HandleXcvrFix.
constexpr int kToneMs = 200;
constexpr int kShortToneMs = 66;
// The minimum row height; the row buttons are 4 px shorter so they fit inside it.
constexpr int kRowHeight = 26;
// Inner margins of the two control boxes, tighter than the style's.
constexpr int kBoxMargin = 6;
constexpr int kButtonWidth = 60;
// The background of the row fBeaconActive.
const QColor kActiveRowColour(204, 232, 255);
// The list order is the combo index: index 1 stores "enhanced" in the settings.
const char* const kRequestTypes[] = {"Standard", "Enhanced"};

// Each column is at least its designed width and as wide as the longest text it usually shows.
struct TColumnDef {
  const char* Header;
  int Width;
  bool Centred;
  const char* Sample;
};
// Indexed by the column enumerators, so the order must match them; each Sample is measured by
// OvColumnWidthFor.
constexpr TColumnDef kColumns[TOvAppPageAcoustic::colCount] = {
    {"Beacon", 50, true, "Beacon"},
    {"Ping", 70, true, "Ping"},
    {"Echo", 70, true, "Echo"},
    {"Batch", 50, true, "Batch"},
    {"Age", 50, false, "99m 59s"},
    {"Transceiver", 300, false, "PING Error, PING_ERROR = XCVR_RESPONSE_TIMEOUT"},
    {"Range", 70, false, "(1234.5m)"},
    {"Position", 200, false, "N=-1234.5m, E=-1234.5m, D=123.4m [ENH]"},
    {"RSSI", 70, false, "-123.4 dB"},
};

// Unknown colours give an invalid QColor, which GridRefreshRow turns into the default brush.
QColor TextColour(EOvBeaconTextColour colour) {
  switch (colour) {
    case EOvBeaconTextColour::Black:
      return QColor(0, 0, 0);
    case EOvBeaconTextColour::Green:
      return QColor(0, 128, 0);
    case EOvBeaconTextColour::Blue:
      return QColor(0, 0, 255);
    case EOvBeaconTextColour::Red:
      return QColor(255, 0, 0);
    default:
      return QColor();
  }
}

// The fix a received message carries, or nullptr.
const TOvCmdXcvrFix* FixOf(const TOvCmdMsgRx* msg) {
  // Error messages also carry a fix, so a failed request still names its source beacon.
  if (auto* m = dynamic_cast<const TOvCmdMsgRx_AcoFix*>(msg)) return &m->Fix();
  if (auto* m = dynamic_cast<const TOvCmdMsgRx_AcoError*>(msg)) return &m->Fix();
  return nullptr;
}

// A cell widget that centres one control.
QWidget* Centred(QWidget* control) {
  // Zero margins keep the control centred in the full cell; the cell has no parent until
  // setCellWidget takes it.
  auto* cell = new QWidget;
  auto* layout = new QHBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setAlignment(Qt::AlignCenter);
  layout->addWidget(control);
  return cell;
}

template <class T>
T* CellControl(const QTableWidget* grid, int row, int column) {
  // Searches inside the wrapper made by Centred; null when the cell has no widget, as on the local
  // beacon's row.
  QWidget* cell = grid->cellWidget(row, column);
  return cell ? cell->findChild<T*>() : nullptr;
}

void SetText(QTableWidgetItem* item, const QString& text) {
  // Only changed cells are written, so refreshing every row on each grid tick leaves unchanged
  // cells untouched.
  if (item->text() != text) item->setText(text);
}

}  // namespace

TOvAppPageAcoustic::TOvAppPageAcoustic(QWidget* parent)
    : TOvAppPageAcoustic(OvAcousticSystemClock(), parent) {}

// Both timers and the tone queue run on the given clock, so a stepped clock drives all of them.
// The grid interval is fixed here, while the batch interval is recomputed at each batch step.
TOvAppPageAcoustic::TOvAppPageAcoustic(TOvAcousticClock& clock, QWidget* parent)
    : TOvAppPage(parent),
      fClock(clock),
      fGridTimer(clock.CreateTimer()),
      fBatchTimer(clock.CreateTimer()),
      fTones(clock) {
  setObjectName(QStringLiteral("OvAppPageAcoustic"));
  setWindowTitle(QStringLiteral("Acoustic"));
  BuildControls();
  fGridTimer->SetInterval(kGridIntervalMs);
  fGridTimer->OnTimer = [this] { GridRefresh(); };
  fBatchTimer->OnTimer = [this] { BatchTimerTick(); };
}

TOvAppPageAcoustic::~TOvAppPageAcoustic() {
  fGridTimer->Stop();
  fBatchTimer->Stop();
}

// Creates the widgets only; the grid's headers, items and row contents come from GridInit and
// GridRefresh.
void TOvAppPageAcoustic::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);

  // The grid is read-only: no editing, selection or focus. A double-click clears a row.
  OV_NEW(uBeaconGrid, QTableWidget, kOvBeaconCount, colCount, this);
  uBeaconGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  uBeaconGrid->setSelectionMode(QAbstractItemView::NoSelection);
  uBeaconGrid->setFocusPolicy(Qt::NoFocus);
  uBeaconGrid->verticalHeader()->hide();
  // The last column takes the width the others leave, so the grid uses the whole page.
  uBeaconGrid->horizontalHeader()->setStretchLastSection(true);
  // Fixed sizes: GridInit sets each column's width and GridRefreshRow sets each row's height.
  uBeaconGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  uBeaconGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  layout->addWidget(uBeaconGrid, 1);
  connect(uBeaconGrid, &QTableWidget::cellDoubleClicked, this,
          &TOvAppPageAcoustic::uBeaconGridDblClick);

  // The controls in two rows under the grid, so the grid keeps the page's height; on a window
  // too narrow for both boxes side by side, one above the other.
  OV_NEW(grpBatch, QGroupBox, QStringLiteral("Batch Operation"), this);
  auto* batch = new QGridLayout(grpBatch);
  batch->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
  // Exclusive, so checking one mode button releases the others. DoFormUpdate re-checks the button
  // for fBatchMode, so the pressed button follows a batch that stops by itself.
  uBatchModeGroup = new QButtonGroup(this);
  uBatchModeGroup->setExclusive(true);
  // The batch mode: one of three buttons held down.
  auto toggle = [&](QPushButton* button, int column, void (TOvAppPageAcoustic::*slot)()) {
    button->setCheckable(true);
    uBatchModeGroup->addButton(button);
    batch->addWidget(button, 0, column);
    connect(button, &QPushButton::clicked, this, slot);
  };
  toggle(OV_NEW(uBatchStopBtn, QPushButton, QStringLiteral("&Stop"), grpBatch), 0,
         &TOvAppPageAcoustic::uBatchStopBtnClick);
  toggle(OV_NEW(uBatchPingBtn, QPushButton, QStringLiteral("Batch &PING"), grpBatch), 1,
         &TOvAppPageAcoustic::uBatchPingBtnClick);
  toggle(OV_NEW(uBatchEchoBtn, QPushButton, QStringLiteral("Batch &ECHO"), grpBatch), 2,
         &TOvAppPageAcoustic::uBatchEchoBtnClick);
  // The page starts with no batch running.
  uBatchStopBtn->setChecked(true);

  batch->addWidget(new QLabel(QStringLiteral("Batch Interval"), grpBatch), 1, 0);
  OV_NEW(uBatchIntervalEdit, QDoubleSpinBox, grpBatch);
  // At 0 s the next beacon is asked as soon as a response arrives (see BatchContinue).
  uBatchIntervalEdit->setRange(0.0, 60.0);
  uBatchIntervalEdit->setDecimals(1);
  uBatchIntervalEdit->setSingleStep(0.1);
  uBatchIntervalEdit->setToolTip(
      QStringLiteral("Sets the interval between Beacon batch operations (in seconds)"));
  batch->addWidget(uBatchIntervalEdit, 1, 1);
  // valueChanged also fires when DoFormUpdate sets the value; the slot ignores it while form
  // events are disabled.
  connect(uBatchIntervalEdit, &QDoubleSpinBox::valueChanged, this,
          &TOvAppPageAcoustic::uBatchIntervalEditChange);
  OV_NEW(uBatchRepeatChk, QCheckBox, QStringLiteral("Repeat"), grpBatch);
  batch->addWidget(uBatchRepeatChk, 1, 2);
  connect(uBatchRepeatChk, &QCheckBox::clicked, this, &TOvAppPageAcoustic::uBatchRepeatChkClick);

  // The beacons' batch check boxes all at once, in a column of their own.
  OV_NEW(uBatchEnableAllBtn, QPushButton, QStringLiteral("&Enable All"), grpBatch);
  batch->addWidget(uBatchEnableAllBtn, 0, 3);
  connect(uBatchEnableAllBtn, &QPushButton::clicked, this,
          &TOvAppPageAcoustic::uBatchEnableAllBtnClick);
  OV_NEW(uBatchDisableAllBtn, QPushButton, QStringLiteral("&Disable All"), grpBatch);
  batch->addWidget(uBatchDisableAllBtn, 1, 3);
  connect(uBatchDisableAllBtn, &QPushButton::clicked, this,
          &TOvAppPageAcoustic::uBatchDisableAllBtnClick);

  OV_NEW(grpTools, QGroupBox, QStringLiteral("Tools"), this);
  auto* tools = new QGridLayout(grpTools);
  tools->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
  OV_NEW(uXcvrAnalyseBtn, QPushButton, QStringLiteral("&Analyse Receiver Noise"), grpTools);
  tools->addWidget(uXcvrAnalyseBtn, 0, 0, 1, 2);
  connect(uXcvrAnalyseBtn, &QPushButton::clicked, this, &TOvAppPageAcoustic::uXcvrAnalyseBtnClick);
  // A request type list under its caption's column.
  auto typeCombo = [&](QComboBox* combo, const char* label, int column,
                       void (TOvAppPageAcoustic::*slot)(int)) {
    for (const char* item : kRequestTypes) combo->addItem(QString::fromLatin1(item));
    tools->addWidget(new QLabel(QString::fromLatin1(label), grpTools), 1, column);
    tools->addWidget(combo, 1, column + 1);
    connect(combo, &QComboBox::currentIndexChanged, this, slot);
  };
  typeCombo(OV_NEW(uPingTypeCmb, QComboBox, grpTools), "PING Type", 0,
            &TOvAppPageAcoustic::uPingTypeCmbChange);
  typeCombo(OV_NEW(uEchoTypeCmb, QComboBox, grpTools), "ECHO Type", 2,
            &TOvAppPageAcoustic::uEchoTypeCmbChange);
  tools->addWidget(new QLabel(QStringLiteral("ECHO Payload"), grpTools), 0, 2);
  OV_NEW(uEchoPayloadEdit, QLineEdit, grpTools);
  // Limits the typed characters; EchoSendPayload trims the bytes to the same limit again.
  uEchoPayloadEdit->setMaxLength(static_cast<int>(OV_ACO_PAYLOAD_MAX));
  uEchoPayloadEdit->setPlaceholderText(QStringLiteral("Echo Data"));  // drawn in grey
  tools->addWidget(uEchoPayloadEdit, 0, 3);
  connect(uEchoPayloadEdit, &QLineEdit::textChanged, this,
          &TOvAppPageAcoustic::uEchoPayloadEditChange);
  layout->addWidget(new TOvSideBySide(grpBatch, grpTools, this));
}

// ---- Page hooks -----------------------------------------------------------------------------

void TOvAppPageAcoustic::DoFormCreate() {
  // FormCreate runs FormUpdate after this hook, which fills the rows that GridInit has just
  // created. fBeaconActive of -1 means no row is highlighted.
  TOvAppPage::DoFormCreate();
  fBatchMode = BATCH_NONE;
  fBatchId = 1;
  fBeaconActive = -1;
  RegisterHandlers();
  GridInit();
  uEchoPayloadEdit->clear();
  fGridTimer->Start();
}

// FormDestroy has already removed the processor handlers; stopping the timers and dropping queued
// tones means nothing fires or sounds afterwards.
void TOvAppPageAcoustic::DoFormDestroy() {
  fGridTimer->Stop();
  fBatchTimer->Stop();
  fTones.Clear();
  TOvAppPage::DoFormDestroy();
}

// Runs with form events suppressed, so setting the controls does not write back to the settings.
// Without settings, the controls keep their values.
void TOvAppPageAcoustic::DoFormUpdate() {
  GridRefresh();
  if (const TOvSettings* settings = Settings()) {
    uEchoPayloadEdit->setText(QString::fromStdString(settings->BeaconEchoPayload()));
    uBatchIntervalEdit->setValue(settings->BeaconBatchInterval());
    uBatchRepeatChk->setChecked(settings->BeaconBatchRepeat());
    uPingTypeCmb->setCurrentIndex(settings->BeaconPingEnhanced() ? 1 : 0);
    uEchoTypeCmb->setCurrentIndex(settings->BeaconEchoEnhanced() ? 1 : 0);
  }
  // Presses the button that matches the current batch mode.
  QPushButton* down = fBatchMode == BATCH_PING   ? uBatchPingBtn
                      : fBatchMode == BATCH_ECHO ? uBatchEchoBtn
                                                 : uBatchStopBtn;
  down->setChecked(true);
  // While a batch runs, the payload, interval, repeat and enable-all controls are disabled; the
  // type lists stay enabled.
  const bool idle = fBatchMode == BATCH_NONE;
  for (QWidget* control :
       {static_cast<QWidget*>(uEchoPayloadEdit), static_cast<QWidget*>(uBatchIntervalEdit),
        static_cast<QWidget*>(uBatchRepeatChk), static_cast<QWidget*>(uBatchEnableAllBtn),
        static_cast<QWidget*>(uBatchDisableAllBtn)})
    control->setEnabled(idle);
}

// Re-reads the controls from the settings when settings are applied or the beacon settings change.
void TOvAppPageAcoustic::DoNotify(TKvAppNotification& notification) {
  if (notification.Code == OV_NOTIFY_SETTINGS_APPLY ||
      notification.Code == OV_NOTIFY_BEACON_SETTINGS)
    FormUpdate();
}

// The base handlers come first, then the page's two additional codes.
void TOvAppPageAcoustic::RegisterNotifications() {
  TOvAppPage::RegisterNotifications();
  RegisterNotify(OV_NOTIFY_BEACON_SETTINGS, &TOvAppPageAcoustic::DoNotify);
  RegisterNotify(OV_NOTIFY_SETTINGS_APPLY, &TOvAppPageAcoustic::DoNotify);
}

// ---- Processor handlers ---------------------------------------------------------------------

void TOvAppPageAcoustic::RegisterHandlers() {
  // The beacon events come in several message classes; each handler looks at what it carries.
  for (const TBeaconMsgDef& def : kBeaconMsgs) {
    // Points into the static table, so the pointer stays valid for as long as the handler lives.
    const TBeaconMsgDef* d = &def;
    On<TOvCmdMsgRx>(def.Cid, [this, d](const TOvCmdMsgRx& msg) { HandleBeaconMsg(msg, *d); });
  }
  // The message class is taken from the method's parameter type.
  On(EOvCmdId::XCVR_FIX, &TOvAppPageAcoustic::HandleXcvrFix);
  On(EOvCmdId::XCVR_ANALYSE, &TOvAppPageAcoustic::HandleXcvrAnalyse);
}

void TOvAppPageAcoustic::HandleBeaconMsg(const TOvCmdMsgRx& rx, const TBeaconMsgDef& def) {
  const TOvCmdMsgRx* msg = &rx;
  const TOvCmdXcvrFix* fix = FixOf(msg);
  // The source id comes from the fix, else from a beacon message, else stays 0. BeaconEvent
  // ignores id 0, but the tone and batch step below still run.
  int id = 0;
  if (fix != nullptr)
    id = fix->SrcId;
  else if (auto* beacon = dynamic_cast<const TOvCmdMsgRx_AcoBeacon*>(msg))
    id = beacon->BeaconId();
  if (def.LocalOnly && id != LocalBeaconId()) return;
  const auto* withStatus = dynamic_cast<const TOvCmdMsgRx_Status*>(msg);
  // Messages without a status count as OK.
  const EOvCmdStatus status = withStatus ? withStatus->Status() : EOvCmdStatus::OK;
  std::string text = def.Text;
  // Only messages of the echo-request class have their payload formatted into the "%s" of the
  // text.
  if (auto* echo = dynamic_cast<const TOvCmdMsgRxEchoReq*>(msg))
    text = KvFormat(def.Text,
                    TOvCmdAcoMsg::GetPayloadStr(echo->Payload(), echo->PayloadLen()).c_str());
  BeaconEvent(id, def.State, text, fix, status, msg->CmdId());
  fTones.Play(def.Frequency, kToneMs);
  if (def.Continues) BatchContinue();
}

void TOvAppPageAcoustic::HandleXcvrFix(const TOvCmdMsgRxXcvrFix& msg) {
  // Only a fix flagged FIX_POSITION_FLTERR sounds an alert: three short tones, high, low, high.
  if (!msg.Fix().Flags.Contains(FIX_POSITION_FLTERR)) return;
  fTones.Play(650, kShortToneMs);
  fTones.Play(450, kShortToneMs);
  fTones.Play(650, kShortToneMs);
}

void TOvAppPageAcoustic::HandleXcvrAnalyse(const TOvCmdMsgRxXcvrAnalyse& msg) {
  // On a failed analysis, only the error is shown.
  if (msg.Status() != EOvCmdStatus::OK) {
    KvShowError("Receiver analysis could not be performed");
    return;
  }
  // The casts match each value to its printf format.
  KvShowInfo(
      std::string("Receiver analysis results...\n") +
      KvFormat("- ADC Mean signal value = %d\n", static_cast<int>(msg.AdcMean())) +
      KvFormat("- ADC Peak-Peak signal value = %d\n", static_cast<int>(msg.AdcPkPk())) +
      KvFormat("- ADC RMS signal value = %0.1f\n", static_cast<double>(msg.AdcRms())) + "\n" +
      KvFormat("- Receive Level, Vpkpk = %0.1f dB\n", static_cast<double>(msg.RxLevelPkPk())) +
      KvFormat("- Receive Level, RMS = %0.1f dB\n", static_cast<double>(msg.RxLevelRms())));
}

// ---- Requests -------------------------------------------------------------------------------

TOvSettings* TOvAppPageAcoustic::Settings() const {
  return OvApp ? OvApp->Settings() : nullptr;
}

int TOvAppPageAcoustic::LocalBeaconId() const {
  // Without an application the id is 0, which matches no row, so no row is treated as local.
  return OvApp ? OvApp->BeaconSettings().XcvrBeaconId : 0;
}

void TOvAppPageAcoustic::SendMsg(TOvCmdMsgTx& msg) {
  // Without a processor the message is dropped.
  if (OvApp && OvApp->CmdProc()) OvApp->CmdProc()->SendMsg(msg);
}

void TOvAppPageAcoustic::CmdMsgTxPingSend(int destId) {
  // Called both from the row buttons and from BatchNext; the row shows as sending before the
  // request goes out.
  if (destId < 1 || destId > kOvBeaconCount) {
    KvShowError(KvFormat("PING : Invalid DestId (%u)", static_cast<unsigned>(destId)));
    return;
  }
  BeaconSending(destId, "PING Sending");
  // Narrowing to uint8_t is within range after the check above.
  if (OvApp) OvApp->CmdMsgTxPingSend(static_cast<uint8_t>(destId));
}

void TOvAppPageAcoustic::CmdMsgTxEchoSend(int destId, const std::vector<uint8_t>& data) {
  if (destId < 1 || destId > kOvBeaconCount) {
    KvShowError(KvFormat("ECHO : Invalid DestId (%u)", static_cast<unsigned>(destId)));
    return;
  }
  BeaconSending(destId, "ECHO Sending");
  if (OvApp) OvApp->CmdMsgTxEchoSend(static_cast<uint8_t>(destId), data);
}

// The payload is read at send time, so an edit made between batch steps goes into the next ECHO.
void TOvAppPageAcoustic::EchoSendPayload(int destId) {
  // One byte per character (characters outside Latin-1 become "?"), at most 31.
  const QByteArray bytes =
      uEchoPayloadEdit->text().toLatin1().left(static_cast<int>(OV_ACO_PAYLOAD_MAX));
  CmdMsgTxEchoSend(destId, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void TOvAppPageAcoustic::CmdMsgTxXcvrAnalyse() {
  // The request carries no fields; the reply comes back as XCVR_ANALYSE and is handled by
  // HandleXcvrAnalyse.
  TOvCmdMsgTxXcvrAnalyse msg;
  SendMsg(msg);
}

// ---- Batch ----------------------------------------------------------------------------------

void TOvAppPageAcoustic::BatchStart(TOvBeaconBatchMode mode) {
  // Asking for BATCH_NONE stops any running batch.
  if (mode == BATCH_NONE) {
    BatchStop();
    return;
  }
  fBatchMode = mode;
  // The controls are locked before the first send. An id of -1 makes BatchNext start from beacon
  // 1.
  FormUpdate();
  fBatchId = -1;
  BatchNext();
}

void TOvAppPageAcoustic::BatchStop() {
  fBatchMode = BATCH_NONE;
  fBatchId = -1;
  fBatchTimer->Stop();
  FormUpdate();
}

// The interval is recomputed from the settings at every step, so a changed interval applies at the
// next step, even when no batch runs.
void TOvAppPageAcoustic::BatchNext() {
  fBatchTimer->Stop();
  const TOvSettings* settings = Settings();
  const double seconds = settings ? settings->BeaconBatchInterval() : 0.0;
  // Whole milliseconds, rounded down; the tolerance keeps a tenth-of-a-second value such as
  // 32.3 (32299.999... ms in binary) from losing a millisecond. Nonsense counts as 0.
  const double ms = std::floor(seconds * 1000.0 + 1e-6);
  // Example: 2.5 s gives floor(2500.000001), which is 2500 ms. Values that are not finite, or are
  // 0 or below, give 0; the cap at 6e7 keeps the conversion within int.
  fBatchTimer->SetInterval(std::isfinite(ms) && ms > 0 ? static_cast<int>(std::min(ms, 6e7)) : 0);
  if (fBatchMode == BATCH_NONE) return;

  const int local = LocalBeaconId();
  const bool repeat = settings && settings->BeaconBatchRepeat();
  // The search starts after the last beacon asked. It covers every id exactly once, ending with
  // fBatchId itself, so with Repeat on, a single enabled beacon is asked again.
  int candidate = fBatchId <= 0 ? 1 : fBatchId + 1;
  bool found = false;
  for (int i = 0; i < kOvBeaconCount; ++i, ++candidate) {
    if (candidate > kOvBeaconCount) {
      // Passing the last id ends the batch unless Repeat is on, in which case the search wraps to
      // id 1.
      if (!repeat) {
        BatchStop();
        return;
      }
      candidate = 1;
    }
    // Without settings no beacon qualifies, so the batch stops.
    if (candidate != local && settings && settings->BeaconEnabled(candidate)) {
      found = true;
      break;
    }
  }
  if (!found) {
    BatchStop();
    return;
  }
  fBatchId = candidate;
  if (fBatchMode == BATCH_PING)
    CmdMsgTxPingSend(fBatchId);
  else
    EchoSendPayload(fBatchId);
}

// Called on a response or error. A nonzero interval waits for the batch timer, counted from now; a
// zero interval sends the next request straight from within the handler.
void TOvAppPageAcoustic::BatchContinue() {
  if (fBatchMode == BATCH_NONE) return;
  if (fBatchTimer->Interval() != 0)
    fBatchTimer->Start();
  else
    BatchNext();
}

void TOvAppPageAcoustic::BatchTimerTick() {
  // Stopping first makes the repeating timer fire once per step; BatchContinue starts it again
  // after the next answer.
  fBatchTimer->Stop();
  BatchNext();
}

// ---- Rows -----------------------------------------------------------------------------------

const TOvBeaconState& TOvAppPageAcoustic::BeaconState(int id) const {
  // The clamp keeps the at() index within 0..kOvBeaconCount; ids above the range read the last
  // beacon's entry.
  return fBeaconState.at(static_cast<size_t>(std::clamp(id, 0, kOvBeaconCount)));
}

void TOvAppPageAcoustic::BeaconEvent(int id, EOvBeaconState state, const std::string& text,
                                     const TOvCmdXcvrFix* fix, EOvCmdStatus status,
                                     EOvCmdId command) {
  // Events for ids outside 1..kOvBeaconCount are ignored.
  if (id < 1 || id > kOvBeaconCount) return;
  // Stamped with the page's clock, so ages under a stepped clock are exact.
  fBeaconState[id].Event(fClock.NowMs(), state, text, fix, status, command);
  fBeaconActive = id;
  // The row is redrawn at once, and the next refresh comes a full interval after the event.
  GridRestart();
}

void TOvAppPageAcoustic::BeaconSending(int id, const std::string& text) {
  if (id < 1 || id > kOvBeaconCount) return;
  fBeaconState[id].Sending(text);
  fBeaconActive = id;
  GridRestart();
}

// ---- Grid -----------------------------------------------------------------------------------

void TOvAppPageAcoustic::GridRestart() {
  fGridTimer->Stop();
  GridRefresh();
  fGridTimer->Start();
}

// Rows are zero-based and beacon ids start at 1, so row r holds beacon r + 1. Items are enabled
// but not editable or selectable.
void TOvAppPageAcoustic::GridInit() {
  QStringList headers;
  for (const TColumnDef& column : kColumns) headers << QString::fromLatin1(column.Header);
  uBeaconGrid->setColumnCount(colCount);
  uBeaconGrid->setRowCount(kOvBeaconCount);
  uBeaconGrid->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < colCount; ++c) {
    uBeaconGrid->setColumnWidth(c, OvColumnWidthFor(uBeaconGrid, kColumns[c].Width,
                                                    QString::fromLatin1(kColumns[c].Sample)));
    uBeaconGrid->horizontalHeaderItem(c)->setTextAlignment(
        kColumns[c].Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  }
  for (int r = 0; r < kOvBeaconCount; ++r) {
    uBeaconGrid->setRowHeight(r, kRowHeight);
    for (int c = 0; c < colCount; ++c) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled);
      // Only the Beacon column is centred; the centred headers of Ping, Echo and Batch sit over
      // cell widgets, not text.
      item->setTextAlignment(c == colBeacon ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      uBeaconGrid->setItem(r, c, item);
    }
    uBeaconGrid->item(r, colBeacon)->setText(QString::number(r + 1));
  }
}

void TOvAppPageAcoustic::GridRefresh() {
  for (int row = 1; row <= kOvBeaconCount; ++row) GridRefreshRow(row);
}

// The local row gets no Ping, Echo or Batch widgets. Other rows get them once, and their check box
// is re-synced to the settings on every refresh. If the local id changes, the new local row loses
// its widgets and the old one gets them back on the next refresh.
void TOvAppPageAcoustic::GridRowWidgets(int row, bool local) {
  const int r = row - 1;
  if (local) {
    // The view deletes a removed cell widget later; hide it now so nothing of it shows.
    for (int c : {colPing, colEcho, colBatch}) {
      if (QWidget* cell = uBeaconGrid->cellWidget(r, c)) {
        cell->hide();
        uBeaconGrid->removeCellWidget(r, c);
      }
    }
    return;
  }
  auto addButton = [&](int column, const char* format, auto action) {
    if (uBeaconGrid->cellWidget(r, column)) return;
    // For row 3 the text and object name are "PING3" or "ECHO3".
    auto* button = new QPushButton(QString::asprintf(format, row));
    button->setObjectName(QString::asprintf(format, row));
    button->setFixedSize(kButtonWidth, kRowHeight - 4);
    button->setFocusPolicy(Qt::NoFocus);
    // `row` is captured by value, so each button calls its action with its own beacon id.
    connect(button, &QPushButton::clicked, this, [this, row, action] { (this->*action)(row); });
    uBeaconGrid->setCellWidget(r, column, Centred(button));
  };
  addButton(colPing, "PING%d", &TOvAppPageAcoustic::CmdMsgTxPingSend);
  addButton(colEcho, "ECHO%d", &TOvAppPageAcoustic::EchoSendPayload);
  const TOvSettings* settings = Settings();
  const bool enabled = settings && settings->BeaconEnabled(row);
  if (QCheckBox* box = BatchCheck(row)) {
    // setChecked does not emit clicked, so syncing the box never writes back to the settings.
    if (box->isChecked() != enabled) box->setChecked(enabled);
    return;
  }
  auto* box = new QCheckBox;
  box->setObjectName(QString::asprintf("uBatchChk%d", row));
  box->setChecked(enabled);
  box->setFocusPolicy(Qt::NoFocus);
  // Only a user's click reaches this handler, so it writes the setting directly, without a
  // FormEventsEnabled check.
  connect(box, &QCheckBox::clicked, this, [row](bool checked) {
    if (OvApp && OvApp->Settings()) OvApp->Settings()->SetBeaconEnabled(row, checked);
  });
  uBeaconGrid->setCellWidget(r, colBatch, Centred(box));
}

void TOvAppPageAcoustic::GridRefreshRow(int row) {
  if (row < 1 || row > kOvBeaconCount) return;
  TOvBeaconState& state = fBeaconState[row];
  state.Refresh(fClock.NowMs());
  // The highlight ends once the age in whole seconds exceeds 5: an age of 5999 ms gives 5 and
  // keeps it, while 6000 ms gives 6 and clears it.
  if (row == fBeaconActive && state.Age / 1000 > kActiveSeconds) fBeaconActive = -1;

  const int r = row - 1;
  const QBrush background = row == fBeaconActive ? QBrush(kActiveRowColour) : QBrush();
  // Coloured from colPing on, so the Beacon number column is never highlighted.
  for (int c = colPing; c < colCount; ++c)
    if (uBeaconGrid->item(r, c)->background() != background)
      uBeaconGrid->item(r, c)->setBackground(background);

  const bool local = row == LocalBeaconId();
  GridRowWidgets(row, local);

  const TOvBeaconRowTexts texts = OvBeaconRowTexts(state, local);
  const QColor colour = TextColour(texts.Colour);
  const QBrush foreground = colour.isValid() ? QBrush(colour) : QBrush();
  // The text colour applies from colBatch on.
  for (int c = colBatch; c < colCount; ++c)
    if (uBeaconGrid->item(r, c)->foreground() != foreground)
      uBeaconGrid->item(r, c)->setForeground(foreground);

  QString xcvr = QString::fromStdString(texts.Transceiver);
  // Line breaks are unified so the line count below matches the lines shown.
  xcvr.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  SetText(uBeaconGrid->item(r, colAge), QString::fromStdString(texts.Age));
  SetText(uBeaconGrid->item(r, colXcvr), xcvr);
  SetText(uBeaconGrid->item(r, colRange), QString::fromStdString(texts.Range));
  SetText(uBeaconGrid->item(r, colPosition), QString::fromStdString(texts.Position));
  SetText(uBeaconGrid->item(r, colRssi), QString::fromStdString(texts.Rssi));

  const int lines = static_cast<int>(xcvr.count(QLatin1Char('\n'))) + 1;
  // Example: 3 lines at a line spacing of 16 give 56, while one line keeps the 26 minimum.
  const int height = std::max(kRowHeight, lines * fontMetrics().lineSpacing() + 8);
  if (uBeaconGrid->rowHeight(r) != height) uBeaconGrid->setRowHeight(r, height);
}

QPushButton* TOvAppPageAcoustic::PingButton(int id) const {
  // Null for the local row, or before the first refresh has created the cell.
  return CellControl<QPushButton>(uBeaconGrid, id - 1, colPing);
}

QPushButton* TOvAppPageAcoustic::EchoButton(int id) const {
  return CellControl<QPushButton>(uBeaconGrid, id - 1, colEcho);
}

QCheckBox* TOvAppPageAcoustic::BatchCheck(int id) const {
  return CellControl<QCheckBox>(uBeaconGrid, id - 1, colBatch);
}

// ---- Control events -------------------------------------------------------------------------

void TOvAppPageAcoustic::uBatchStopBtnClick() {
  BatchStop();
}
void TOvAppPageAcoustic::uBatchPingBtnClick() {
  BatchStart(BATCH_PING);
}
void TOvAppPageAcoustic::uBatchEchoBtnClick() {
  BatchStart(BATCH_ECHO);
}
void TOvAppPageAcoustic::uXcvrAnalyseBtnClick() {
  CmdMsgTxXcvrAnalyse();
}
void TOvAppPageAcoustic::uBatchEnableAllBtnClick() {
  SetAllEnabled(true);
}
void TOvAppPageAcoustic::uBatchDisableAllBtnClick() {
  SetAllEnabled(false);
}

// The settings change first; the refresh then syncs every check box to them.
void TOvAppPageAcoustic::SetAllEnabled(bool value) {
  if (TOvSettings* settings = Settings())
    for (int id = 1; id <= kOvBeaconCount; ++id) settings->SetBeaconEnabled(id, value);
  GridRefresh();
}

// `row` is zero-based. The double-click clears the beacon's recorded state and any highlight.
void TOvAppPageAcoustic::uBeaconGridDblClick(int row, int /*column*/) {
  const int id = row + 1;
  if (id < 1 || id > kOvBeaconCount) return;
  fBeaconState[id].Clear();
  fBeaconActive = -1;
  GridRefresh();
}

void TOvAppPageAcoustic::uBatchIntervalEditChange(double value) {
  // Ignores the change made while DoFormUpdate writes the control.
  if (!FormEventsEnabled()) return;
  if (TOvSettings* settings = Settings()) settings->SetBeaconBatchInterval(value);
}

void TOvAppPageAcoustic::uBatchRepeatChkClick(bool checked) {
  if (!FormEventsEnabled()) return;
  if (TOvSettings* settings = Settings()) settings->SetBeaconBatchRepeat(checked);
}

void TOvAppPageAcoustic::uPingTypeCmbChange(int index) {
  if (!FormEventsEnabled()) return;
  // Index 1 is "Enhanced" in kRequestTypes.
  if (TOvSettings* settings = Settings()) settings->SetBeaconPingEnhanced(index == 1);
}

void TOvAppPageAcoustic::uEchoTypeCmbChange(int index) {
  if (!FormEventsEnabled()) return;
  if (TOvSettings* settings = Settings()) settings->SetBeaconEchoEnhanced(index == 1);
}

void TOvAppPageAcoustic::uEchoPayloadEditChange(const QString& text) {
  if (!FormEventsEnabled()) return;
  if (TOvSettings* settings = Settings()) settings->SetBeaconEchoPayload(text.toStdString());
}

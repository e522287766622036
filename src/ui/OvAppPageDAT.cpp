/*
 * Builds the DAT page's three boxes inside a scroll area, turns their buttons into DAT commands
 * sent through the application object, and shows the replies. A send runs once, or, with Repeat
 * checked, it starts a repeating timer. The checkable Send button starts that timer, and it stops
 * on a second click, on a send reply whose status is not OK, or when the page is destroyed;
 * fSendBusy records whether it runs. DoFormCreate registers the six reply handlers and resets the
 * send side; DoFormDestroy stops the timer before the base teardown. Each of the four command
 * methods does nothing while OvApp is null.
 */
#include "ui/OvAppPageDAT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/OvApp.h"
#include "messages/OvCmdMsgDat.h"
#include "ui/OvScrollArea.h"
#include "ui/OvWidgets.h"
#include "util/KvFormat.h"
#include "util/KvPrompt.h"
#include "util/OvBeaconId.h"

namespace {

// Passed to every OvAddRow so the caption column has the same width in all three boxes and their
// fields line up.
constexpr int kCaptionWidth = 100;

// The acoustic message type of each "Msg Type" item.
constexpr EOvCmdAcoMsgType kSendMsgTypes[] = {
    EOvCmdAcoMsgType::ONE_WAY, EOvCmdAcoMsgType::ONE_WAY_USBL, EOvCmdAcoMsgType::REQUEST,
    EOvCmdAcoMsgType::REQUEST_USBL, EOvCmdAcoMsgType::REQUEST_EXTENDED};
// Kept in step with kSendMsgTypes: combo item i sends kSendMsgTypes[i], so both arrays need the
// same order and length.
const char* const kSendMsgTypeNames[] = {"One-Way", "One-Way (with USBL)", "Request Back",
                                         "Request Back (with USBL)",
                                         "Request Back (with Enhanced USBL)"};

// A combo index as a beacon identifier: no selection counts as 0 (all beacons).
uint8_t BeaconIndex(const QComboBox* combo) {
  // The index is the identifier because BeaconCombo puts the all/any item first and the
  // identifiers after it in order; an index of -1 (no selection) clamps up to kOvBeaconIdAll.
  return static_cast<uint8_t>(std::clamp(combo->currentIndex(), kOvBeaconIdAll, kOvBeaconIdLast));
}

std::string Status(EOvCmdStatus status) {
  return TOvCmdDefs::GetCmdStatusString(status);
}

// A box's text as 8-bit characters (characters outside Latin-1 become "?").
std::string Text8(const QLineEdit* edit) {
  return edit->text().toLatin1().toStdString();
}

// Adds `first`, then one item per identifier from kOvBeaconIdFirst to kOvBeaconIdLast, so an
// item's index is what BeaconIndex reads back. `selected` picks the starting item, and the combo
// is returned so the call can wrap OV_NEW.
QComboBox* BeaconCombo(QComboBox* combo, const char* first, const char* format, int selected) {
  combo->addItem(QString::fromLatin1(first));
  for (int id = kOvBeaconIdFirst; id <= kOvBeaconIdLast; ++id)
    combo->addItem(QString::asprintf(format, id));
  combo->setCurrentIndex(selected);
  return combo;
}

// A box's grid, opened by an explanation and a bold heading across it (named as the layout
// checks and the tests find them).
QGridLayout* ExplainedBox(QGroupBox* box, const char* explanation, const char* explanationName,
                          const char* heading, const char* headingName) {
  return OvBoxGrid(box, {OvNamed(OvWrapLabel(QString::fromUtf8(explanation)), explanationName),
                         OvNamed(OvBoldLabel(QString::fromUtf8(heading)), headingName)});
}

}  // namespace

// All controls exist from construction; the reply handlers are registered later, in DoFormCreate.
TOvAppPageDAT::TOvAppPageDAT(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageDAT"));
  setWindowTitle(QStringLiteral("Data (DAT Protocol)"));
  BuildControls();
}

TOvAppPageDAT::~TOvAppPageDAT() = default;

void TOvAppPageDAT::BuildControls() {
  // The boxes scroll when the page is smaller than they need.
  auto* content = new QWidget;
  // Zero margins let the scroll area fill the whole page.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(OvNewScrollArea(content));
  // The grid is 2 by 2 with equal stretches: Master at (0,0), Slave at (1,0), and Receiver
  // spanning both rows of column 1.
  auto* layout = new QGridLayout(content);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(0, 1);
  layout->setRowStretch(1, 1);

  // Master Beacon.
  OV_NEW(grpMaster, QGroupBox, QStringLiteral("Master Beacon"), this);
  QGridLayout* master =
      ExplainedBox(grpMaster,
                   "A MASTER beacon controls the DAT link, issuing SEND commands to "
                   "transmit its own data, and received queued data back from the "
                   "SLAVE beacon.",
                   "Label1", "Send...", "Label6");
  // Starts at "To Beacon 1" rather than at all beacons.
  BeaconCombo(OV_NEW(uSendDestIdCmb, QComboBox, grpMaster), "All Beacons", "To Beacon %d", 1);
  OvAddRow(master, "Dest Beacon", uSendDestIdCmb, kCaptionWidth);
  OV_NEW(uSendMsgTypeCmb, QComboBox, grpMaster);
  for (const char* name : kSendMsgTypeNames) uSendMsgTypeCmb->addItem(QString::fromLatin1(name));
  // Item 2 is "Request Back", which matches the REQUEST fallback in SendMsgType.
  uSendMsgTypeCmb->setCurrentIndex(2);
  OvAddRow(master, "Msg Type", uSendMsgTypeCmb, kCaptionWidth);
  OV_NEW(uSendDataEdit, QLineEdit, grpMaster);
  // Text8 sends one byte per character, so limiting characters keeps the payload within
  // OV_ACO_PAYLOAD_MAX bytes.
  uSendDataEdit->setMaxLength(static_cast<int>(OV_ACO_PAYLOAD_MAX));
  OvAddRow(master, "Data", uSendDataEdit, kCaptionWidth);
  OV_NEW(uSendBtn, QPushButton, QStringLiteral("Send"));
  // Checkable so it stays down while repeating. uSendBtnClick and SendRepeatStop set its checked
  // state explicitly rather than relying on the toggle a click makes.
  uSendBtn->setCheckable(true);
  OV_NEW(uSendRepeatChk, QCheckBox, QStringLiteral("Repeat"));
  OV_NEW(uSendRepeatInterval, QDoubleSpinBox);
  uSendRepeatInterval->setDecimals(1);
  // Seconds from 0.5 to 10; uSendBtnClick turns the value into the timer's milliseconds.
  uSendRepeatInterval->setRange(0.5, 10.0);
  uSendRepeatInterval->setSingleStep(0.1);  // a page is ten steps: 1.0
  uSendRepeatInterval->setValue(1.0);
  uSendRepeatInterval->setSuffix(QStringLiteral(" s"));
  OvAddLast(master, OvWidgetRow({uSendBtn, uSendRepeatChk, uSendRepeatInterval}));
  layout->addWidget(grpMaster, 0, 0);

  // Slave Beacon.
  OV_NEW(grpSlave, QGroupBox, QStringLiteral("Slave Beacon"), this);
  QGridLayout* slave = ExplainedBox(grpSlave,
                                    "A SLAVE beacon usually sits at the remote end of the link and "
                                    "queues up data ready for interrogation by the MASTER beacon.",
                                    "Label5", "Queue...", "Label11");
  BeaconCombo(OV_NEW(uQueueDestIdCmb, QComboBox, grpSlave), "Any Beacon", "For Beacon %d", 0);
  OvAddRow(slave, "Dest Beacon", uQueueDestIdCmb, kCaptionWidth);
  OV_NEW(uQueueDataEdit, QLineEdit, grpSlave);
  uQueueDataEdit->setMaxLength(static_cast<int>(OV_ACO_PAYLOAD_MAX));
  OvAddRow(slave, "Data", uQueueDataEdit, kCaptionWidth);
  OV_NEW(uQueueSetBtn, QPushButton, QStringLiteral("Set Queue Contents"));
  OV_NEW(uQueueClrBtn, QPushButton, QStringLiteral("Clear Queue Contents"));
  OV_NEW(uQueueStatusBtn, QPushButton, QStringLiteral("Queue Status"));
  OvAddLast(slave, OvWidgetRow({uQueueSetBtn, uQueueClrBtn, uQueueStatusBtn}));
  layout->addWidget(grpSlave, 1, 0);

  // Receiver.
  OV_NEW(grpReceiver, QGroupBox, QStringLiteral("Receiver"), this);
  QGridLayout* receiver =
      ExplainedBox(grpReceiver,
                   "Regardless of MASTER or SLAVE function for a DAT transfer, the "
                   "received data is shown below...",
                   "Label10", "Receive...", "Label18");
  OV_NEW(uReceiveAckChk, QCheckBox, grpReceiver);
  // Display only; HandleDatReceive sets it from each received packet.
  uReceiveAckChk->setEnabled(false);
  OvAddRow(receiver, "ACK Flag", uReceiveAckChk, kCaptionWidth);
  OV_NEW(uReceiveDataEdit, QLineEdit, grpReceiver);
  // Display only, but readable and selectable: read-only rather than greyed out.
  uReceiveDataEdit->setReadOnly(true);
  OvAddRow(receiver, "Data", uReceiveDataEdit, kCaptionWidth);
  OV_NEW(uReceiveDataLenLbl, QLabel, QStringLiteral("0 Bytes"), grpReceiver);
  OvAddLast(receiver, uReceiveDataLenLbl);
  layout->addWidget(grpReceiver, 0, 1, 2, 1);

  // Its interval is set from the spin box each time repeating starts, not here.
  OV_NEW(uSendTmr, QTimer, this);

  connect(uSendBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uSendBtnClick);
  connect(uSendTmr, &QTimer::timeout, this, &TOvAppPageDAT::uSendTmrTimer);
  connect(uQueueSetBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uQueueSetBtnClick);
  connect(uQueueClrBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uQueueClrBtnClick);
  connect(uQueueStatusBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uQueueStatusBtnClick);
}

// Runs on each form create. It clears the send text, sets the byte label back to 0, and marks the
// page not busy; the received data and the ACK box keep their contents.
void TOvAppPageDAT::DoFormCreate() {
  TOvAppPage::DoFormCreate();
  On(EOvCmdId::DAT_SEND, &TOvAppPageDAT::HandleDatSend);
  On(EOvCmdId::DAT_RECEIVE, &TOvAppPageDAT::HandleDatReceive);
  On(EOvCmdId::DAT_ERROR, &TOvAppPageDAT::HandleDatError);
  On(EOvCmdId::DAT_QUEUE_SET, &TOvAppPageDAT::HandleDatQueueSet);
  On(EOvCmdId::DAT_QUEUE_CLR, &TOvAppPageDAT::HandleDatQueueClr);
  On(EOvCmdId::DAT_QUEUE_STATUS, &TOvAppPageDAT::HandleDatQueueStatus);
  uSendDataEdit->clear();
  uReceiveDataLenLbl->setText(QStringLiteral("0 Bytes"));
  fSendBusy = false;
}

void TOvAppPageDAT::DoFormDestroy() {
  // The timer is stopped first so no repeat tick sends after the page has been torn down.
  uSendTmr->stop();
  TOvAppPage::DoFormDestroy();
}

// ---- Commands -------------------------------------------------------------------------------

uint8_t TOvAppPageDAT::SendDestId() const {
  return BeaconIndex(uSendDestIdCmb);
}

EOvCmdAcoMsgType TOvAppPageDAT::SendMsgType() const {
  const int index = uSendMsgTypeCmb->currentIndex();
  EOvCmdAcoMsgType type = EOvCmdAcoMsgType::REQUEST;
  // An index outside the table, such as -1 with no selection, keeps the REQUEST fallback.
  if (index >= 0 && index < static_cast<int>(std::size(kSendMsgTypes))) type = kSendMsgTypes[index];
  // Nobody answers a request sent to all beacons: it goes as the one-way type.
  return TOvApp::DatSendMsgType(SendDestId(), type);
}

void TOvAppPageDAT::CmdMsgTxDatSend() {
  // Reads the destination, type and text at call time, so each repeat tick uses the current field
  // values.
  if (OvApp) OvApp->CmdMsgTxDatSend(SendDestId(), SendMsgType(), Text8(uSendDataEdit));
}

void TOvAppPageDAT::CmdMsgTxDatQueueSet() {
  if (OvApp) OvApp->CmdMsgTxDatQueueSet(BeaconIndex(uQueueDestIdCmb), Text8(uQueueDataEdit));
}

void TOvAppPageDAT::CmdMsgTxDatQueueClr() {
  if (OvApp) OvApp->CmdMsgTxDatQueueClr();
}

void TOvAppPageDAT::CmdMsgTxDatQueueStatus() {
  if (OvApp) OvApp->CmdMsgTxDatQueueStatus();
}

// ---- Sending once or repeatedly -------------------------------------------------------------

void TOvAppPageDAT::uSendBtnClick() {
  // Without Repeat, the click sends once, and SendRepeatStop releases the button the click pushed
  // down. While a repeat is running, a click only stops it. Otherwise the click starts repeating.
  if (!uSendRepeatChk->isChecked()) {
    CmdMsgTxDatSend();
    SendRepeatStop();
    return;
  }
  if (fSendBusy) {
    SendRepeatStop();
    return;
  }
  fSendBusy = true;
  uSendBtn->setChecked(true);
  // Seconds become whole milliseconds, rounded: 0.5 gives 500 ms and 2.35 gives 2350 ms.
  uSendTmr->setInterval(static_cast<int>(std::lround(uSendRepeatInterval->value() * 1000.0)));
  uSendTmr->start();
  // The repeat controls are locked so the interval cannot change while the timer runs.
  uSendRepeatChk->setEnabled(false);
  uSendRepeatInterval->setEnabled(false);
  // The first packet goes out at once instead of one interval later.
  CmdMsgTxDatSend();
}

void TOvAppPageDAT::SendRepeatStop() {
  fSendBusy = false;
  uSendBtn->setChecked(false);
  uSendTmr->stop();
  uSendRepeatChk->setEnabled(true);
  uSendRepeatInterval->setEnabled(true);
}

void TOvAppPageDAT::uSendTmrTimer() {
  CmdMsgTxDatSend();
}
void TOvAppPageDAT::uQueueSetBtnClick() {
  CmdMsgTxDatQueueSet();
}
void TOvAppPageDAT::uQueueClrBtnClick() {
  CmdMsgTxDatQueueClr();
}
void TOvAppPageDAT::uQueueStatusBtnClick() {
  CmdMsgTxDatQueueStatus();
}

// ---- Replies --------------------------------------------------------------------------------

void TOvAppPageDAT::HandleDatSend(const TOvCmdMsgRxDatSend& msg) {
  // OK replies are ignored. Any other status stops a running repeat before the error box, so the
  // failure is not repeated on every tick.
  if (msg.Status() == EOvCmdStatus::OK) return;
  SendRepeatStop();
  KvShowError(KvFormat("DAT message send error for beacon %u, status code %s.",
                       static_cast<unsigned>(msg.BeaconId()), Status(msg.Status()).c_str()));
}

void TOvAppPageDAT::HandleDatReceive(const TOvCmdMsgRxDatReceive& msg) {
  const std::string data = msg.GetPacketData();
  // The explicit length carries every byte of the packet, zero bytes included, into the box.
  uReceiveDataEdit->setText(QString::fromLatin1(data.data(), static_cast<qsizetype>(data.size())));
  // The label shows the reported length and the local receive time, for example "5 bytes @
  // 14:02:07.250".
  uReceiveDataLenLbl->setText(
      QString::asprintf("%u bytes", static_cast<unsigned>(msg.PacketLen())) +
      QStringLiteral(" @ ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
  uReceiveAckChk->setChecked(msg.AckFlag());
}

// Every DAT error reply is shown; unlike a failed send reply, it does not stop a running repeat.
void TOvAppPageDAT::HandleDatError(const TOvCmdMsgRxDatError& msg) {
  KvShowError(KvFormat("DAT error for beacon %u, status code %s.",
                       static_cast<unsigned>(msg.BeaconId()), Status(msg.Status()).c_str()));
}

void TOvAppPageDAT::HandleDatQueueSet(const TOvCmdMsgRxDatQueueSet& msg) {
  if (msg.Status() != EOvCmdStatus::OK)
    KvShowError(KvFormat("DAT queue set error, status code %s.", Status(msg.Status()).c_str()));
  else
    KvShowInfo("DAT queue set.");
}

void TOvAppPageDAT::HandleDatQueueClr(const TOvCmdMsgRxDatQueueClr& msg) {
  if (msg.Status() != EOvCmdStatus::OK)
    KvShowError(KvFormat("DAT queue clear error, status code %s.", Status(msg.Status()).c_str()));
  else
    KvShowInfo("DAT queue cleared.");
}

// The reply's status is not checked; only the queued length is shown.
void TOvAppPageDAT::HandleDatQueueStatus(const TOvCmdMsgRxDatQueueStatus& msg) {
  KvShowInfo(
      KvFormat("DAT queue currently contains %u bytes.", static_cast<unsigned>(msg.PacketLen())));
}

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
#include "util/KvFormat.h"
#include "util/KvPrompt.h"
#include "util/OvBeaconId.h"

namespace {

constexpr int kCaptionWidth = 100;

// The acoustic message type of each "Msg Type" item.
constexpr EOvCmdAcoMsgType kSendMsgTypes[] = {
    EOvCmdAcoMsgType::ONE_WAY, EOvCmdAcoMsgType::ONE_WAY_USBL, EOvCmdAcoMsgType::REQUEST,
    EOvCmdAcoMsgType::REQUEST_USBL, EOvCmdAcoMsgType::REQUEST_EXTENDED};
const char* const kSendMsgTypeNames[] = {"One-Way", "One-Way (with USBL)", "Request Back",
                                         "Request Back (with USBL)",
                                         "Request Back (with Enhanced USBL)"};

// A combo index as a beacon identifier: no selection counts as 0 (all beacons).
uint8_t BeaconIndex(const QComboBox* combo) {
  return static_cast<uint8_t>(std::clamp(combo->currentIndex(), kOvBeaconIdAll, kOvBeaconIdLast));
}

std::string Status(EOvCmdStatus status) {
  return TOvCmdDefs::GetCmdStatusString(status);
}

// A box's text as 8-bit characters (characters outside Latin-1 become "?").
std::string Text8(const QLineEdit* edit) {
  return edit->text().toLatin1().toStdString();
}

QLabel* BoldLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* WrapLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setWordWrap(true);
  return label;
}

// Adds "caption | control" as the next row of a box's grid.
void AddRow(QGridLayout* grid, const char* caption, QWidget* control, QWidget* parent) {
  const int row = grid->rowCount();
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setFixedWidth(kCaptionWidth);
  grid->addWidget(label, row, 0);
  grid->addWidget(control, row, 1);
}

QComboBox* BeaconCombo(const char* name, const char* first, const char* format, int selected,
                       QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->addItem(QString::fromLatin1(first));
  for (int id = kOvBeaconIdFirst; id <= kOvBeaconIdLast; ++id)
    combo->addItem(QString::asprintf(format, id));
  combo->setCurrentIndex(selected);
  return combo;
}

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TOvAppPageDAT::TOvAppPageDAT(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageDAT"));
  setWindowTitle(QStringLiteral("Data (DAT Protocol)"));
  BuildControls();
}

TOvAppPageDAT::~TOvAppPageDAT() = default;

void TOvAppPageDAT::BuildControls() {
  // The boxes scroll when the page is smaller than they need.
  auto* content = new QWidget;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(OvNewScrollArea(content));
  auto* layout = new QGridLayout(content);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(0, 1);
  layout->setRowStretch(1, 1);

  // Master Beacon.
  grpMaster = Named(new QGroupBox(QStringLiteral("Master Beacon"), this), "grpMaster");
  auto* master = new QGridLayout(grpMaster);
  Label1 = Named(WrapLabel("A MASTER beacon controls the DAT link, issuing SEND commands to "
                           "transmit its own data, and received queued data back from the "
                           "SLAVE beacon.",
                           grpMaster),
                 "Label1");
  master->addWidget(Label1, 0, 0, 1, 2);
  Label6 = Named(BoldLabel("Send...", grpMaster), "Label6");
  master->addWidget(Label6, 1, 0, 1, 2);
  uSendDestIdCmb = BeaconCombo("uSendDestIdCmb", "All Beacons", "To Beacon %d", 1, grpMaster);
  AddRow(master, "Dest Beacon", uSendDestIdCmb, grpMaster);
  uSendMsgTypeCmb = Named(new QComboBox(grpMaster), "uSendMsgTypeCmb");
  for (const char* name : kSendMsgTypeNames) uSendMsgTypeCmb->addItem(QString::fromLatin1(name));
  uSendMsgTypeCmb->setCurrentIndex(2);
  AddRow(master, "Msg Type", uSendMsgTypeCmb, grpMaster);
  uSendDataEdit = Named(new QLineEdit(grpMaster), "uSendDataEdit");
  uSendDataEdit->setMaxLength(kDataMax);
  AddRow(master, "Data", uSendDataEdit, grpMaster);
  auto* sendRow = new QWidget(grpMaster);
  auto* sendLayout = new QHBoxLayout(sendRow);
  sendLayout->setContentsMargins(0, 0, 0, 0);
  uSendBtn = Named(new QPushButton(QStringLiteral("Send"), sendRow), "uSendBtn");
  uSendBtn->setCheckable(true);
  uSendRepeatChk = Named(new QCheckBox(QStringLiteral("Repeat"), sendRow), "uSendRepeatChk");
  uSendRepeatInterval = Named(new QDoubleSpinBox(sendRow), "uSendRepeatInterval");
  uSendRepeatInterval->setDecimals(1);
  uSendRepeatInterval->setRange(0.5, 10.0);
  uSendRepeatInterval->setSingleStep(0.1);  // a page is ten steps: 1.0
  uSendRepeatInterval->setValue(1.0);
  uSendRepeatInterval->setSuffix(QStringLiteral(" s"));
  sendLayout->addWidget(uSendBtn);
  sendLayout->addWidget(uSendRepeatChk);
  sendLayout->addWidget(uSendRepeatInterval);
  sendLayout->addStretch(1);
  master->addWidget(sendRow, master->rowCount(), 1);
  master->setRowStretch(master->rowCount(), 1);
  layout->addWidget(grpMaster, 0, 0);

  // Slave Beacon.
  grpSlave = Named(new QGroupBox(QStringLiteral("Slave Beacon"), this), "grpSlave");
  auto* slave = new QGridLayout(grpSlave);
  Label5 = Named(WrapLabel("A SLAVE beacon usually sits at the remote end of the link and "
                           "queues up data ready for interrogation by the MASTER beacon.",
                           grpSlave),
                 "Label5");
  slave->addWidget(Label5, 0, 0, 1, 2);
  Label11 = Named(BoldLabel("Queue...", grpSlave), "Label11");
  slave->addWidget(Label11, 1, 0, 1, 2);
  uQueueDestIdCmb = BeaconCombo("uQueueDestIdCmb", "Any Beacon", "For Beacon %d", 0, grpSlave);
  AddRow(slave, "Dest Beacon", uQueueDestIdCmb, grpSlave);
  uQueueDataEdit = Named(new QLineEdit(grpSlave), "uQueueDataEdit");
  uQueueDataEdit->setMaxLength(kDataMax);
  AddRow(slave, "Data", uQueueDataEdit, grpSlave);
  auto* queueRow = new QWidget(grpSlave);
  auto* queueLayout = new QHBoxLayout(queueRow);
  queueLayout->setContentsMargins(0, 0, 0, 0);
  uQueueSetBtn =
      Named(new QPushButton(QStringLiteral("Set Queue Contents"), queueRow), "uQueueSetBtn");
  uQueueClrBtn =
      Named(new QPushButton(QStringLiteral("Clear Queue Contents"), queueRow), "uQueueClrBtn");
  uQueueStatusBtn =
      Named(new QPushButton(QStringLiteral("Queue Status"), queueRow), "uQueueStatusBtn");
  for (QPushButton* button : {uQueueSetBtn, uQueueClrBtn, uQueueStatusBtn})
    queueLayout->addWidget(button);
  queueLayout->addStretch(1);
  slave->addWidget(queueRow, slave->rowCount(), 1);
  slave->setRowStretch(slave->rowCount(), 1);
  layout->addWidget(grpSlave, 1, 0);

  // Receiver.
  grpReceiver = Named(new QGroupBox(QStringLiteral("Receiver"), this), "grpReceiver");
  auto* receiver = new QGridLayout(grpReceiver);
  Label10 = Named(WrapLabel("Regardless of MASTER or SLAVE function for a DAT transfer, the "
                            "received data is shown below...",
                            grpReceiver),
                  "Label10");
  receiver->addWidget(Label10, 0, 0, 1, 2);
  Label18 = Named(BoldLabel("Receive...", grpReceiver), "Label18");
  receiver->addWidget(Label18, 1, 0, 1, 2);
  uReceiveAckChk = Named(new QCheckBox(grpReceiver), "uReceiveAckChk");
  uReceiveAckChk->setEnabled(false);
  AddRow(receiver, "ACK Flag", uReceiveAckChk, grpReceiver);
  uReceiveDataEdit = Named(new QLineEdit(grpReceiver), "uReceiveDataEdit");
  // Display only, but readable and selectable: read-only rather than greyed out.
  uReceiveDataEdit->setReadOnly(true);
  AddRow(receiver, "Data", uReceiveDataEdit, grpReceiver);
  uReceiveDataLenLbl =
      Named(new QLabel(QStringLiteral("0 Bytes"), grpReceiver), "uReceiveDataLenLbl");
  receiver->addWidget(uReceiveDataLenLbl, receiver->rowCount(), 1);
  receiver->setRowStretch(receiver->rowCount(), 1);
  layout->addWidget(grpReceiver, 0, 1, 2, 1);

  uSendTmr = Named(new QTimer(this), "uSendTmr");

  connect(uSendBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uSendBtnClick);
  connect(uSendTmr, &QTimer::timeout, this, &TOvAppPageDAT::uSendTmrTimer);
  connect(uQueueSetBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uQueueSetBtnClick);
  connect(uQueueClrBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uQueueClrBtnClick);
  connect(uQueueStatusBtn, &QPushButton::clicked, this, &TOvAppPageDAT::uQueueStatusBtnClick);
}

void TOvAppPageDAT::DoFormCreate() {
  TOvAppPage::DoFormCreate();
  fHandlers.Clear();
  fHandlers.Add(EOvCmdId::DAT_SEND, {this, &TOvAppPageDAT::HandleDatSend});
  fHandlers.Add(EOvCmdId::DAT_RECEIVE, {this, &TOvAppPageDAT::HandleDatReceive});
  fHandlers.Add(EOvCmdId::DAT_ERROR, {this, &TOvAppPageDAT::HandleDatError});
  fHandlers.Add(EOvCmdId::DAT_QUEUE_SET, {this, &TOvAppPageDAT::HandleDatQueueSet});
  fHandlers.Add(EOvCmdId::DAT_QUEUE_CLR, {this, &TOvAppPageDAT::HandleDatQueueClr});
  fHandlers.Add(EOvCmdId::DAT_QUEUE_STATUS, {this, &TOvAppPageDAT::HandleDatQueueStatus});
  uSendDataEdit->clear();
  uReceiveDataLenLbl->setText(QStringLiteral("0 Bytes"));
  fSendBusy = false;
}

void TOvAppPageDAT::DoFormDestroy() {
  uSendTmr->stop();
  fHandlers.Clear();
  TOvAppPage::DoFormDestroy();
}

// ---- Commands -------------------------------------------------------------------------------

uint8_t TOvAppPageDAT::SendDestId() const {
  return BeaconIndex(uSendDestIdCmb);
}

EOvCmdAcoMsgType TOvAppPageDAT::SendMsgType() const {
  const int index = uSendMsgTypeCmb->currentIndex();
  EOvCmdAcoMsgType type = EOvCmdAcoMsgType::REQUEST;
  if (index >= 0 && index < static_cast<int>(std::size(kSendMsgTypes))) type = kSendMsgTypes[index];
  // Nobody answers a request sent to all beacons: it goes as the one-way type.
  return TOvApp::DatSendMsgType(SendDestId(), type);
}

void TOvAppPageDAT::CmdMsgTxDatSend() {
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
  uSendTmr->setInterval(static_cast<int>(std::lround(uSendRepeatInterval->value() * 1000.0)));
  uSendTmr->start();
  uSendRepeatChk->setEnabled(false);
  uSendRepeatInterval->setEnabled(false);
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

void TOvAppPageDAT::HandleDatSend(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxDatSend*>(params.MsgRx);
  if (msg == nullptr || msg->Status() == EOvCmdStatus::OK) return;
  SendRepeatStop();
  KvShowError(KvFormat("DAT message send error for beacon %u, status code %s.",
                       static_cast<unsigned>(msg->BeaconId()), Status(msg->Status()).c_str()));
}

void TOvAppPageDAT::HandleDatReceive(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxDatReceive*>(params.MsgRx);
  if (msg == nullptr) return;
  const std::string data = msg->GetPacketData();
  uReceiveDataEdit->setText(QString::fromLatin1(data.data(), static_cast<qsizetype>(data.size())));
  uReceiveDataLenLbl->setText(
      QString::asprintf("%u bytes", static_cast<unsigned>(msg->PacketLen())) +
      QStringLiteral(" @ ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
  uReceiveAckChk->setChecked(msg->AckFlag());
}

void TOvAppPageDAT::HandleDatError(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxDatError*>(params.MsgRx);
  if (msg == nullptr) return;
  KvShowError(KvFormat("DAT error for beacon %u, status code %s.",
                       static_cast<unsigned>(msg->BeaconId()), Status(msg->Status()).c_str()));
}

void TOvAppPageDAT::HandleDatQueueSet(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxDatQueueSet*>(params.MsgRx);
  if (msg == nullptr) return;
  if (msg->Status() != EOvCmdStatus::OK)
    KvShowError(KvFormat("DAT queue set error, status code %s.", Status(msg->Status()).c_str()));
  else
    KvShowInfo("DAT queue set.");
}

void TOvAppPageDAT::HandleDatQueueClr(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxDatQueueClr*>(params.MsgRx);
  if (msg == nullptr) return;
  if (msg->Status() != EOvCmdStatus::OK)
    KvShowError(KvFormat("DAT queue clear error, status code %s.", Status(msg->Status()).c_str()));
  else
    KvShowInfo("DAT queue cleared.");
}

void TOvAppPageDAT::HandleDatQueueStatus(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxDatQueueStatus*>(params.MsgRx);
  if (msg == nullptr) return;
  KvShowInfo(
      KvFormat("DAT queue currently contains %u bytes.", static_cast<unsigned>(msg->PacketLen())));
}

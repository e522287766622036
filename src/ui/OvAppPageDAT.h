#pragma once
// The "Data (DAT Protocol)" page: exercises the beacon's DAT data-transfer commands. "Master
// Beacon" sends a data packet to a remote beacon, once or repeatedly at a set interval;
// "Slave Beacon" sets, clears and queries the local beacon's DAT queue; "Receiver" shows the
// last packet received by any DAT transfer. Error and queue replies are shown in message boxes
// through the prompt interface, which never blocks the receive path.

#include <QString>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvAppPage.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TOvCmdMsgRxDatError;
class TOvCmdMsgRxDatQueueClr;
class TOvCmdMsgRxDatQueueSet;
class TOvCmdMsgRxDatQueueStatus;
class TOvCmdMsgRxDatReceive;
class TOvCmdMsgRxDatSend;

class TOvAppPageDAT : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageDAT(QWidget* parent = nullptr);
  ~TOvAppPageDAT() override;

  // Controls, named as their objectName, and what each box sends: one message through the
  // application object's processor per command.

  // Master Beacon: the page's own data sent to a beacon, once or repeated.
  QGroupBox* grpMaster = nullptr;
  QComboBox* uSendDestIdCmb = nullptr;
  QComboBox* uSendMsgTypeCmb = nullptr;
  QLineEdit* uSendDataEdit = nullptr;
  QPushButton* uSendBtn = nullptr;
  QCheckBox* uSendRepeatChk = nullptr;
  QDoubleSpinBox* uSendRepeatInterval = nullptr;
  QTimer* uSendTmr = nullptr;
  void CmdMsgTxDatSend();
  // The destination and the message type CmdMsgTxDatSend uses for the current selections.
  uint8_t SendDestId() const;
  EOvCmdAcoMsgType SendMsgType() const;
  // Repeated sending is running.
  bool SendBusy() const { return fSendBusy; }

  // Slave Beacon: the data the beacon keeps queued for a master to fetch.
  QGroupBox* grpSlave = nullptr;
  QComboBox* uQueueDestIdCmb = nullptr;
  QLineEdit* uQueueDataEdit = nullptr;
  QPushButton* uQueueSetBtn = nullptr;
  QPushButton* uQueueClrBtn = nullptr;
  QPushButton* uQueueStatusBtn = nullptr;
  void CmdMsgTxDatQueueSet();
  void CmdMsgTxDatQueueClr();
  void CmdMsgTxDatQueueStatus();

  // Receiver: the last data received, shown only.
  QGroupBox* grpReceiver = nullptr;
  QCheckBox* uReceiveAckChk = nullptr;
  QLineEdit* uReceiveDataEdit = nullptr;
  QLabel* uReceiveDataLenLbl = nullptr;

 protected:
  void DoFormCreate() override;
  void DoFormDestroy() override;

 private slots:
  void uSendBtnClick();
  void uSendTmrTimer();
  void uQueueSetBtnClick();
  void uQueueClrBtnClick();
  void uQueueStatusBtnClick();

 private:
  void BuildControls();
  // Back to idle: button up, timer stopped, repeat controls enabled.
  void SendRepeatStop();

  void HandleDatSend(const TOvCmdMsgRxDatSend& msg);
  void HandleDatReceive(const TOvCmdMsgRxDatReceive& msg);
  void HandleDatError(const TOvCmdMsgRxDatError& msg);
  void HandleDatQueueSet(const TOvCmdMsgRxDatQueueSet& msg);
  void HandleDatQueueClr(const TOvCmdMsgRxDatQueueClr& msg);
  void HandleDatQueueStatus(const TOvCmdMsgRxDatQueueStatus& msg);

  bool fSendBusy = false;
};

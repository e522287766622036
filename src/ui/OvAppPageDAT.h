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
  static constexpr int kDataMax = 31;

  explicit TOvAppPageDAT(QWidget* parent = nullptr);
  ~TOvAppPageDAT() override;

  // Commands, each one message through the application object's processor.
  void CmdMsgTxDatSend();
  void CmdMsgTxDatQueueSet();
  void CmdMsgTxDatQueueClr();
  void CmdMsgTxDatQueueStatus();

  // The destination and the message type CmdMsgTxDatSend uses for the current selections.
  uint8_t SendDestId() const;
  EOvCmdAcoMsgType SendMsgType() const;
  // Repeated sending is running.
  bool SendBusy() const { return fSendBusy; }

  // Controls, named as their objectName.
  QGroupBox* grpMaster;
  QLabel* Label1;
  QLabel* Label6;
  QComboBox* uSendDestIdCmb;
  QComboBox* uSendMsgTypeCmb;
  QLineEdit* uSendDataEdit;
  QPushButton* uSendBtn;
  QCheckBox* uSendRepeatChk;
  QDoubleSpinBox* uSendRepeatInterval;
  QGroupBox* grpSlave;
  QLabel* Label5;
  QLabel* Label11;
  QComboBox* uQueueDestIdCmb;
  QLineEdit* uQueueDataEdit;
  QPushButton* uQueueSetBtn;
  QPushButton* uQueueClrBtn;
  QPushButton* uQueueStatusBtn;
  QGroupBox* grpReceiver;
  QLabel* Label10;
  QLabel* Label18;
  QCheckBox* uReceiveAckChk;
  QLineEdit* uReceiveDataEdit;
  QLabel* uReceiveDataLenLbl;
  QTimer* uSendTmr;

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

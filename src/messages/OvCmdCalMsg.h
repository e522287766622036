#pragma once
// Calibration messages: the calibration action request and its reply, the AHRS calibration
// report (AHRS_CAL_GET) and the acknowledgement of a calibration write (AHRS_CAL_SET). No
// handler acts on the replies; they are journalled.

#include "messages/OvCmdCal.h"
#include "messages/OvCmdMsgRxStatus.h"
#include "protocol/OvCmdMsg.h"

// CAL_ACTION request: "Action".
class TOvCmdMsgTxCalAction : public TOvCmdMsgTx {
 public:
  TOvCmdMsgTxCalAction() { fCmdId = EOvCmdId::CAL_ACTION; }
  EOvCmdCalAction Action() const { return fAction; }
  void SetAction(EOvCmdCalAction value) { fAction = value; }

 protected:
  void EncodeFields() override;
  EOvCmdCalAction fAction = CAL_ACC_DEFAULTS;
};

// CAL_ACTION reply: "Status" only.
class TOvCmdMsgRxCalAction : public TOvCmdMsgRx_Status {};

// AHRS_CAL_GET reply: the calibration record, fields named "Cal…".
class TOvCmdMsgRxAhrsCalGet : public TOvCmdMsgRx {
 public:
  const TOvCmdAhrsCal& Cal() const { return fCal; }
  void SetCal(const TOvCmdAhrsCal& value) { fCal = value; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  TOvCmdAhrsCal fCal;
};

// AHRS_CAL_SET reply: "Status" only.
class TOvCmdMsgRxAhrsCalSet : public TOvCmdMsgRx_Status {};

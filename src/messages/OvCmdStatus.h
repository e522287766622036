#pragma once
// Status messages: the live status report (STATUS_STATE) and its request, and the replies to
// the status-configuration commands.
//
// The report's first byte selects groups of fields (TOvCmdStatusFields, bits 0 to 5); each
// selected group follows in bit order. A group whose reading failed, and every selected group
// after it, is reported to the operator through the prompt interface ("Env Error" …
// "Comp Error"). Fields of groups the report did not carry stay 0.

#include <cstdint>

#include "messages/OvCmdMsgRxStatus.h"
#include "messages/OvCmdStatusMode.h"
#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"
#include "util/KvGeometry.h"

// STATUS_STATE report.
class TOvCmdMsgRxStatus : public TOvCmdMsgRx {
 public:
  // Bytes after the command identifier: flags and timestamp, then those of each group.
  static constexpr int BASE_SIZE = 9;
  static int GroupSize(EOvCmdStatusField group);

  TOvCmdStatusFields OutputFlags() const { return fStatusFields; }
  double Timestamp() const { return fTimestamp; }             // seconds of the beacon's clock
  double EnvSupply() const { return fEnvSupply; }             // volts
  double EnvTemperature() const { return fEnvTemperature; }   // degrees Celsius
  double EnvPressure() const { return fEnvPressure; }         // bar
  double EnvDepth() const { return fEnvDepth; }               // metres
  double EnvVos() const { return fEnvVos; }                   // metres per second
  const TAttitudeF64& Attitude() const { return fAttitude; }  // degrees
  uint8_t MagCalBuf() const { return fMagCalBuf; }            // percent of the buffer filled
  bool MagCalValid() const { return fMagCalValid; }
  uint32_t MagCalAge() const { return fMagCalAge; }  // seconds
  uint8_t MagCalFit() const { return fMagCalFit; }   // percent
  const TCartesianI16& AccLimMin() const { return fAccLimMin; }
  const TCartesianI16& AccLimMax() const { return fAccLimMax; }
  const TCartesianI16& AccRaw() const { return fAccRaw; }
  const TCartesianI16& MagRaw() const { return fMagRaw; }
  const TCartesianI16& GyroRaw() const { return fGyroRaw; }
  const TCartesianF64& AccComp() const { return fAccComp; }
  const TCartesianF64& MagComp() const { return fMagComp; }
  const TCartesianF64& GyroComp() const { return fGyroComp; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdStatusFields fStatusFields;
  double fTimestamp = 0.0;
  double fEnvSupply = 0.0;
  double fEnvTemperature = 0.0;
  double fEnvPressure = 0.0;
  double fEnvDepth = 0.0;
  double fEnvVos = 0.0;
  TAttitudeF64 fAttitude;
  uint8_t fMagCalBuf = 0;
  bool fMagCalValid = false;
  uint32_t fMagCalAge = 0;
  uint8_t fMagCalFit = 0;
  TCartesianI16 fAccLimMin;
  TCartesianI16 fAccLimMax;
  TCartesianI16 fAccRaw;
  TCartesianI16 fMagRaw;
  TCartesianI16 fGyroRaw;
  TCartesianF64 fAccComp;
  TCartesianF64 fMagComp;
  TCartesianF64 fGyroComp;

 private:
  // One reader per field group, in bit order.
  void ReadEnvironment(bool& error);
  void ReadAttitude(bool& error);
  void ReadMagCal(bool& error);
  void ReadAccCal(bool& error);
  void ReadSensorRaw(bool& error);
  void ReadSensorComp(bool& error);

  struct TGroup {
    EOvCmdStatusField Field;
    const char* ErrorText;
    int Size;  // bytes on the wire
    void (TOvCmdMsgRxStatus::*Read)(bool& error);
  };
  static const TGroup kGroups[6];
};

// STATUS_STATE request: "OutputFlags" (the set's low six bits).
class TOvCmdMsgTxStatus : public TOvCmdMsgTx {
 public:
  TOvCmdMsgTxStatus() { fCmdId = EOvCmdId::STATUS_STATE; }
  TOvCmdStatusFields OutputFlags() const { return fOutputFlags; }
  void SetOutputFlags(TOvCmdStatusFields value) { fOutputFlags = value; }

 protected:
  void EncodeFields() override;
  TOvCmdStatusFields fOutputFlags;
};

// STATUS_CFG_GET reply: "OutputFlags" (low six bits kept), "OutputMode" (stored as read).
class TOvCmdMsgRxStatusCfgGet : public TOvCmdMsgRx {
 public:
  TOvCmdStatusFields OutputFlags() const { return fOutputFlags; }
  EOvCmdStatusMode OutputMode() const { return fOutputMode; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  TOvCmdStatusFields fOutputFlags;
  EOvCmdStatusMode fOutputMode = STATUS_MODE_MANUAL;
};

// STATUS_CFG_SET reply: "Status" only.
class TOvCmdMsgRxStatusCfgSet : public TOvCmdMsgRx_Status {};

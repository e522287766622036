#pragma once
// Settings messages: read the settings record (SETTINGS_GET), write it (SETTINGS_SET), store
// the working settings permanently (SETTINGS_SAVE), load the stored ones (SETTINGS_LOAD, never
// sent by the tool) and restore the factory defaults (SETTINGS_RESET).

#include "messages/OvCmdMsgRxStatus.h"
#include "messages/OvCmdSettings.h"
#include "protocol/OvCmdMsg.h"

// SETTINGS_GET reply: the settings record, 110 bytes.
class TOvCmdMsgRxSettingsGet : public TOvCmdMsgRx {
 public:
  const TOvCmdSettings& Settings() const { return fSettings; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  TOvCmdSettings fSettings;
};

// SETTINGS_SET request: the settings record.
class TOvCmdMsgTxSettingsSet : public TOvCmdMsgTx {
 public:
  TOvCmdMsgTxSettingsSet() { fCmdId = EOvCmdId::SETTINGS_SET; }
  const TOvCmdSettings& Settings() const { return fSettings; }
  void SetSettings(const TOvCmdSettings& value) { fSettings = value; }

 protected:
  void EncodeFields() override;
  TOvCmdSettings fSettings;
};

// Requests without fields.
class TOvCmdMsgTxSettingsGet : public TOvCmdMsgTxCmdOnly<EOvCmdId::SETTINGS_GET> {};
class TOvCmdMsgTxSettingsLoad : public TOvCmdMsgTxCmdOnly<EOvCmdId::SETTINGS_LOAD> {};
class TOvCmdMsgTxSettingsSave : public TOvCmdMsgTxCmdOnly<EOvCmdId::SETTINGS_SAVE> {};
class TOvCmdMsgTxSettingsReset : public TOvCmdMsgTxCmdOnly<EOvCmdId::SETTINGS_RESET> {};

// Replies: "Status" only.
class TOvCmdMsgRxSettingsSet : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxSettingsLoad : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxSettingsSave : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxSettingsReset : public TOvCmdMsgRx_Status {};

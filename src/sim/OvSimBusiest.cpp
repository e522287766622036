/*
 * Builds a beacon and sends it a SETTINGS_SET line carrying its current settings changed to 25 Hz
 * status with every field group and every transceiver report on. It then runs 100 ms of model time
 * and discards the reply, so the caller starts with empty output.
 */
#include "sim/OvSimBusiest.h"

#include "messages/OvCmdSettingsMsg.h"

std::shared_ptr<TOvSimBeacon> OvSimBusiestBeacon(const TOvSimConfig& config) {
  auto beacon = std::make_shared<TOvSimBeacon>(config);
  TOvCmdSettings settings = beacon->Settings();
  settings.StatusMode = STATUS_MODE_25Hz;
  settings.StatusFields = TOvCmdDefs::GetStatusFieldFlags(0xFF);
  settings.XcvrDiagMsgs = true;
  settings.XcvrUsblFixMsgs = true;
  settings.XcvrUsblSignalMsgs = true;
  TOvCmdMsgTxSettingsSet set;
  set.SetSettings(settings);
  beacon->Receive(set.EncodeStr(true));
  beacon->Advance(100);
  beacon->TakeOutput();  // the reply to the settings, which nobody asked to see
  return beacon;
}

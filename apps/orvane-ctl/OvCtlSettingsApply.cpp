// settings apply: a settings file written into the beacon, stored, read back and compared.

#include <filesystem>
#include <map>
#include <system_error>

#include "OvCtlSession.h"
#include "core/OvApp.h"
#include "messages/OvCmdMsgRxStatus.h"
#include "messages/OvCmdSettingsFile.h"
#include "util/KvIniFile.h"

namespace {

using C = EOvCmdId;

// The value of every settings-file key of a record.
std::map<std::string, std::string> FileValues(const TOvCmdSettings& settings) {
  const auto keys = OvCtlSettingsKeys(settings);
  return std::map<std::string, std::string>(keys.begin(), keys.end());
}

}  // namespace

int TOvCtlSession::LoadSettingsFile() {
  const std::string& file = fOptions.File;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Error("the settings file " + file + " does not exist");
    return kOvCtlExitUsage;
  }
  TKvIniFile ini(file);
  if (!ini.Loaded()) {
    Error("cannot read the settings file " + file + ": " + ini.LastError());
    return kOvCtlExitUsage;
  }
  // A file without the section would read as the default record: applying that would reset
  // the beacon without anyone having asked for it.
  if (!ini.SectionExists(OV_SETTINGS_FILE_SECTION)) {
    Error(file + " is not a beacon settings file: it has no [" +
          std::string(OV_SETTINGS_FILE_SECTION) + "] section");
    return kOvCtlExitUsage;
  }
  std::vector<TOvCmdSettingsFileIssue> issues;
  TOvCmdSettings settings;
  settings.FromIniFile(ini, std::string(), &issues);
  for (const TOvCmdSettingsFileIssue& issue : issues)
    Error(file + ": " + issue.Key + "=" + issue.Text + " does not fit (it would be sent as " +
          issue.Used + ")");
  if (!issues.empty()) return kOvCtlExitFailed;
  fApplySettings = settings;
  return kOvCtlExitOk;
}

void TOvCtlSession::RunSettingsApply() {
  enum class TStage { Set, Save, Read };
  Listen({C::SETTINGS_SET, C::SETTINGS_SAVE});
  fOnMsg = [this, stage = TStage::Set](const TOvCmdMsgRx& msg) mutable {
    const C cid = msg.CmdId();
    if ((stage == TStage::Set && cid == C::SETTINGS_SET) ||
        (stage == TStage::Save && cid == C::SETTINGS_SAVE)) {
      const auto& reply = static_cast<const TOvCmdMsgRx_Status&>(msg);
      if (!msg.DecodeValid() || reply.Status() != EOvCmdStatus::OK) {
        TOvCtlRecord record;
        record.AddFields(msg.GetFields());
        Output(record);
        Finish(kOvCtlExitFailed);
        return;
      }
      if (stage == TStage::Set && !fOptions.NoSave) {
        stage = TStage::Save;
        fApp->CmdMsgTxSettingsSave();
        Expect("the SETTINGS_SAVE reply");
        return;
      }
      // After a write the application object reads the settings again by itself; after a
      // save they are read once more, so the comparison sees what the beacon kept.
      if (stage == TStage::Save) fApp->CmdMsgTxSettingsGet();
      stage = TStage::Read;
      Expect("the settings read back");
    } else if (stage == TStage::Read && cid == C::SETTINGS_GET) {
      StopWaiting();
      SettingsApplyCheck();
    }
  };
  fApp->SetBeaconSettings(fApplySettings);
  fApp->CmdMsgTxSettingsSet();
  Expect("the SETTINGS_SET reply");
}

void TOvCtlSession::SettingsApplyCheck() {
  // Compared as the wire carries it, so a real with more decimals than its field keeps is
  // not taken for a refusal.
  const TOvCmdSettings sent = OvCmdSettingsAsSent(fApplySettings);
  const TOvCmdSettings& got = fApp->BeaconSettings();
  const std::vector<std::string> notTaken = OvCmdSettingsDiff(sent, got);
  const auto sentValues = FileValues(sent);
  const auto gotValues = FileValues(got);
  for (const std::string& key : notTaken) {
    const auto s = sentValues.find(key);
    const auto g = gotValues.find(key);
    Error("the beacon did not take " + key + ": sent " +
          (s == sentValues.end() ? std::string("?") : s->second) + ", read back " +
          (g == gotValues.end() ? std::string("?") : g->second));
  }
  TOvCtlRecord record;
  record.Add("File", fOptions.File).AddBool("Applied", true).AddBool("Saved", !fOptions.NoSave);
  record.AddList("NotTaken", notTaken);
  std::string line = std::string("settings applied") + (fOptions.NoSave ? "" : " and saved");
  if (!notTaken.empty()) {
    line += "; not taken:";
    for (const std::string& key : notTaken) line += " " + key;
  }
  Output(record, line);
  Finish(notTaken.empty() ? kOvCtlExitOk : kOvCtlExitFailed);
}

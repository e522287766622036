#pragma once
// The command line of orvane-ctl: global options, the command and its arguments, checked
// completely before the port is touched so that a usage error never reaches the beacon.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "messages/OvCmdCal.h"
#include "protocol/OvCmdDefs.h"

enum class EOvCtlCommand {
  Help,
  Info,
  SettingsGet,
  SettingsApply,
  SettingsReset,
  Status,
  Ping,
  Echo,
  DatSend,
  DatQueueSet,
  DatQueueClear,
  DatQueueStatus,
  Cal,
  Monitor,
};

struct TOvCtlOptions {
  // Global options; an empty port or baud keeps the one stored by Orvane Tools.
  std::string Port;
  std::string Baud;
  bool Json = false;
  double TimeoutS = 5.0;  // the longest wait for any one reply
  std::string IniFile;    // the tool settings file to read (empty: Orvane Tools' own)

  EOvCtlCommand Command = EOvCtlCommand::Help;
  std::string HelpTopic;  // the command whose help was asked for ("" for the program)

  std::string File;          // settings get (optional) and settings apply
  bool NoSave = false;       // settings apply
  bool Yes = false;          // settings reset
  int Count = 1;             // status, ping, echo, monitor: 0 for no end
  bool CountGiven = false;   // --count was given (a monitor otherwise runs until stopped)
  double IntervalS = 1.0;    // status requests, ping and echo
  uint8_t Groups = 0;        // status groups asked for (bits); 0: the beacon's configured ones
  bool GroupsGiven = false;  // status --groups was given
  uint8_t BeaconId = 0;      // ping, echo, dat send, dat queue set
  std::optional<std::string> Payload;  // echo; nothing: the acoustic page's stored payload
  std::string Text;                    // dat send, dat queue set
  EOvCmdAcoMsgType MsgType = EOvCmdAcoMsgType::REQUEST;  // dat send
  EOvCmdCalAction CalAction = CAL_ACC_DEFAULTS;          // cal
};

// Parses the arguments after the program name. False with a message in `error` for anything
// that does not fit.
bool OvCtlParseArgs(const std::vector<std::string>& args, TOvCtlOptions& options,
                    std::string& error);

// The help text of the program ("") or of one command ("ping", "settings apply", …); empty
// for an unknown topic.
std::string OvCtlUsage(const std::string& topic);

// Names a calibration action is known by on the command line, in action order.
const std::vector<std::string>& OvCtlCalActionNames();
// Names of the status groups, in bit order.
const std::vector<std::string>& OvCtlGroupNames();

/*
 * Turns the program's argument list into a TOvCtlOptions, or fails with a message in `error`.
 * OvCtlParseArgs reads the arguments once through a TArgs cursor. Help flags and global options
 * are accepted anywhere before a "--" that follows the command. Bare words build up the command
 * name until it matches a command definition. After that, "--" options are checked against that
 * definition's option list, and other arguments are collected as positional ones. Value-taking
 * options may read the next argument from the same cursor. After the loop, help, incomplete
 * commands and the command's positional arguments (ParsePositional) are checked.
 */
#include "OvCtlOptions.h"

#include "OvCtlCommandDefs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "util/OvBeaconId.h"

namespace {

// Each byte is cast to unsigned char first, so bytes above 127 (such as UTF-8) never reach tolower
// as negative values.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The whole text must be a decimal number within lo..hi inclusive, or the result is false and
// `value` is left as it was. errno is cleared first so that an out-of-range strtol result (ERANGE)
// is caught; "12x" fails because `end` stops at the 'x'.
bool ParseInt(const std::string& text, long lo, long hi, long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi) return false;
  value = v;
  return true;
}

// The range is lo..86400 seconds, and NaN or infinity is refused. For example, "0" is refused when
// lo is 0.001, and "1.5" is accepted; `value` changes only on success.
bool ParseSeconds(const std::string& text, double lo, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v) || v < lo || v > 86400.0) return false;
  value = v;
  return true;
}

// The arguments still to read.
class TArgs {
 public:
  explicit TArgs(const std::vector<std::string>& args) : fArgs(args) {}
  bool Empty() const { return fPos >= fArgs.size(); }
  // There is no bounds check, so callers test Empty() before each call.
  std::string Next() { return fArgs[fPos++]; }

 private:
  // This is a reference: the vector given to the constructor must outlive the cursor.
  const std::vector<std::string>& fArgs;
  size_t fPos = 0;
};

// The name must match exactly, so the caller passes the words already lower-cased and joined by
// single blanks, such as "settings apply".
const TOvCtlCommandDef* FindCommand(const std::string& name) {
  for (const TOvCtlCommandDef& def : OvCtlCommandDefs())
    if (name == def.Name) return &def;
  return nullptr;
}

// True when `words` begins a command of more words ("settings", "dat queue").
bool IsCommandPrefix(const std::string& words) {
  for (const TOvCtlCommandDef& def : OvCtlCommandDefs()) {
    const std::string name = def.Name;
    // "dat" is a prefix of "dat queue set" because the character after it is a blank; "da" is not,
    // because the next character is 't'.
    if (name.size() > words.size() && name.compare(0, words.size(), words) == 0 &&
        name[words.size()] == ' ')
      return true;
  }
  return false;
}

// "--count=5" gives "--count"; an argument without '=' is returned whole.
std::string OptionName(const std::string& arg) {
  const size_t eq = arg.find('=');
  return eq == std::string::npos ? arg : arg.substr(0, eq);
}

// The value of an option given as "--name=value" or "--name value".
bool OptionValue(const std::string& arg, TArgs& rest, std::string& value, std::string& error) {
  // "--port=" gives an empty value. In the next-argument form, that argument is taken even if it
  // starts with "--", so "--port --json" sets the port to "--json".
  const size_t eq = arg.find('=');
  if (eq != std::string::npos) {
    value = arg.substr(eq + 1);
    return true;
  }
  if (rest.Empty()) {
    error = arg + " needs a value";
    return false;
  }
  value = rest.Next();
  return true;
}

// `lo` is 1 for ping and echo and 0 for dat send and dat queue set; kOvBeaconIdLast is the upper
// bound in every case.
bool ParseBeacon(const std::string& text, long lo, TOvCtlOptions& o, std::string& error) {
  long id = 0;
  if (!ParseInt(text, lo, kOvBeaconIdLast, id)) {
    error = "beacon identifier '" + text + "' is not a number from " + std::to_string(lo) + " to " +
            std::to_string(kOvBeaconIdLast);
    return false;
  }
  o.BeaconId = static_cast<uint8_t>(id);
  return true;
}

bool ParseText(const std::string& text, const char* what, std::string& out, std::string& error) {
  // Characters, not bytes: each goes as one byte, whatever its length in UTF-8.
  const auto length = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  // "héllo" is 6 bytes but counts 5, because the second byte of 'é' has the form 10xxxxxx and is
  // skipped as a continuation byte.
  if (length > 31) {
    error = std::string(what) + " is " + std::to_string(length) +
            " characters long; at most 31 fit in a packet";
    return false;
  }
  out = text;
  return true;
}

// The text is a comma-separated list, matched case-insensitively. Each name sets the bit at its
// index in OvCtlGroupNames, so "env,MAG" gives 1 | 4 = 5. Duplicates are harmless. An empty text
// or a trailing comma yields an empty word, which is rejected.
bool ParseGroups(const std::string& text, TOvCtlOptions& o, std::string& error) {
  unsigned bits = 0;
  size_t start = 0;
  while (start <= text.size()) {
    // When there is no further comma, find returns npos and is clamped to the end, so the last
    // word runs to the end of the text.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string word = Lower(text.substr(start, comma - start));
    const auto& names = OvCtlGroupNames();
    const auto it = std::find(names.begin(), names.end(), word);
    if (word == "all") {
      // 0x3F sets the six bits of the six group names.
      bits |= 0x3F;
    } else if (it != names.end()) {
      bits |= 1u << (it - names.begin());
    } else {
      error = "unknown status group '" + word + "' (env, att, mag, acc, raw, comp or all)";
      return false;
    }
    // After the last word, `start` goes one past the end, which ends the loop.
    start = comma + 1;
  }
  o.Groups = static_cast<uint8_t>(bits);
  o.GroupsGiven = true;
  return true;
}

bool ParseMsgType(const std::string& text, TOvCtlOptions& o, std::string& error) {
  static const std::map<std::string, EOvCmdAcoMsgType> kTypes = {
      {"one-way", EOvCmdAcoMsgType::ONE_WAY},
      {"one-way-usbl", EOvCmdAcoMsgType::ONE_WAY_USBL},
      {"request", EOvCmdAcoMsgType::REQUEST},
      {"request-usbl", EOvCmdAcoMsgType::REQUEST_USBL},
      {"request-extended", EOvCmdAcoMsgType::REQUEST_EXTENDED}};
  // The lookup is case-insensitive, so "REQUEST-USBL" matches, while the error echoes the text as
  // typed.
  const auto it = kTypes.find(Lower(text));
  if (it == kTypes.end()) {
    error = "unknown DAT message type '" + text + "'";
    return false;
  }
  o.MsgType = it->second;
  return true;
}

bool ParseCalAction(const std::string& text, TOvCtlOptions& o, std::string& error) {
  const auto& names = OvCtlCalActionNames();
  const auto it = std::find(names.begin(), names.end(), Lower(text));
  if (it == names.end()) {
    error = "unknown calibration action '" + text + "'";
    return false;
  }
  // The list index becomes the action, so "acc-calc" gives action 2; this relies on
  // OvCtlCalActionNames being in action order.
  o.CalAction = static_cast<EOvCmdCalAction>(it - names.begin());
  return true;
}

// One option of a command; false with a message when it does not fit.
bool ParseCommandOption(const std::string& arg, TArgs& rest, TOvCtlOptions& o, std::string& error) {
  const std::string name = OptionName(arg);
  // The flags take no value, so the next argument is left for the caller.
  if (name == "--no-save") {
    o.NoSave = true;
    return true;
  }
  if (name == "--yes") {
    o.Yes = true;
    return true;
  }
  std::string value;
  if (!OptionValue(arg, rest, value, error)) return false;
  if (name == "--count") {
    long n = 0;
    if (!ParseInt(value, 0, 1000000, n)) {
      error = "--count must be a whole number from 0 to 1000000";
      return false;
    }
    o.Count = static_cast<int>(n);
    // This tells OvCtlParseArgs that the monitor's default of no end has been overridden.
    o.CountGiven = true;
    return true;
  }
  if (name == "--interval") {
    if (ParseSeconds(value, 0.0, o.IntervalS)) return true;
    error = "--interval must be a number of seconds from 0 to 86400";
    return false;
  }
  if (name == "--groups") return ParseGroups(value, o, error);
  // Any name not matched above is read as a message type.
  return ParseMsgType(value, o, error);  // --type
}

// The positional arguments of one command.
bool ParsePositional(const TOvCtlCommandDef& def, const std::vector<std::string>& args,
                     TOvCtlOptions& o, std::string& error) {
  // The argument count must lie within lo..hi inclusive; otherwise the error is set to the
  // command's usage line.
  auto want = [&](size_t lo, size_t hi) {
    if (args.size() >= lo && args.size() <= hi) return true;
    error = std::string("usage: orvane-ctl ") + def.Usage;
    return false;
  };
  switch (def.Command) {
    case EOvCtlCommand::SettingsGet:
      if (!want(0, 1)) return false;
      if (!args.empty()) o.File = args[0];
      return true;
    case EOvCtlCommand::SettingsApply:
      if (!want(1, 1)) return false;
      o.File = args[0];
      return true;
    case EOvCtlCommand::SettingsReset:
      if (!want(0, 0)) return false;
      // --yes is a command option, so it has already been read in the main loop before the
      // positional arguments are checked here.
      if (o.Yes) return true;
      error = "settings reset sets the beacon back to its factory defaults: add --yes";
      return false;
    case EOvCtlCommand::Ping:
      return want(1, 1) && ParseBeacon(args[0], 1, o, error);
    case EOvCtlCommand::Echo:
      if (!want(1, 2) || !ParseBeacon(args[0], 1, o, error)) return false;
      if (args.size() == 2) {
        std::string payload;
        if (!ParseText(args[1], "PAYLOAD", payload, error)) return false;
        // Without a second argument, Payload stays empty (nullopt).
        o.Payload = payload;
      }
      return true;
    case EOvCtlCommand::DatSend:
    case EOvCtlCommand::DatQueueSet:
      return want(2, 2) && ParseBeacon(args[0], 0, o, error) &&
             ParseText(args[1], "TEXT", o.Text, error);
    case EOvCtlCommand::Cal:
      return want(1, 1) && ParseCalAction(args[0], o, error);
    default:
      // Commands not listed above take no positional arguments at all.
      return want(0, 0);
  }
}

bool ParseGlobalOption(const std::string& arg, TArgs& rest, TOvCtlOptions& o, std::string& error) {
  const std::string name = OptionName(arg);
  if (name == "--json") {
    o.Json = true;
    return true;
  }
  std::string value;
  if (!OptionValue(arg, rest, value, error)) return false;
  if (name == "--port") {
    o.Port = value;
  } else if (name == "--baud") {
    long baud = 0;
    if (!ParseInt(value, 1, 10000000, baud)) {
      error = "--baud must be a baud rate such as 9600 or 115200";
      return false;
    }
    // The value is checked as a number from 1 to 10000000 but kept as text, so "115200" is stored
    // as "115200".
    o.Baud = value;
  } else if (name == "--timeout") {
    // The lower bound of 0.001 refuses "0", so a wait always has some length.
    if (!ParseSeconds(value, 0.001, o.TimeoutS)) {
      error = "--timeout must be a number of seconds above 0";
      return false;
    }
  } else {
    // Only --ini reaches here, because IsGlobalOption let through just the five names handled in
    // this function.
    o.IniFile = value;  // --ini
  }
  return true;
}

bool IsGlobalOption(const std::string& name) {
  return name == "--port" || name == "--baud" || name == "--json" || name == "--timeout" ||
         name == "--ini";
}

}  // namespace

// The order must match the calibration action values, because ParseCalAction turns an index into
// an action.
const std::vector<std::string>& OvCtlCalActionNames() {
  static const std::vector<std::string> names = {"acc-defaults", "acc-reset", "acc-calc",
                                                 "mag-defaults", "mag-reset", "mag-calc",
                                                 "pres-reset",   "pres-calc"};
  return names;
}

const std::vector<std::string>& OvCtlGroupNames() {
  // The order is the bit order: env is bit 0 and comp is bit 5.
  static const std::vector<std::string> names = {"env", "att", "mag", "acc", "raw", "comp"};
  return names;
}

bool OvCtlParseArgs(const std::vector<std::string>& args, TOvCtlOptions& o, std::string& error) {
  // Defaults are restored first, so nothing from an earlier call is left in `o`.
  o = TOvCtlOptions();
  TArgs rest(args);
  std::string words;  // the command's words so far
  const TOvCtlCommandDef* def = nullptr;
  std::vector<std::string> positional;
  bool help = false;
  bool optionsEnded = false;  // after "--" every argument is the command's own
  while (!rest.Empty()) {
    const std::string arg = rest.Next();
    const std::string name = OptionName(arg);
    // Once a command is known, the first "--" is dropped, and every later argument, even "--help",
    // is stored as positional.
    if (def != nullptr && (optionsEnded || arg == "--")) {
      if (optionsEnded) positional.push_back(arg);
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (IsGlobalOption(name)) {
      if (!ParseGlobalOption(arg, rest, o, error)) return false;
    } else if (def == nullptr && (arg.empty() || arg[0] != '-')) {
      words += (words.empty() ? "" : " ") + Lower(arg);
      def = FindCommand(words);
      if (def == nullptr && !IsCommandPrefix(words)) {
        // This happens only when "help" is the first word, since `words` would otherwise hold
        // earlier words too.
        if (words == "help") {
          help = true;
          words.clear();
          // "help settings apply": the rest names the topic.
          while (!rest.Empty()) words += (words.empty() ? "" : " ") + Lower(rest.Next());
          // The loop stops here, so options after the topic are never read.
          break;
        }
        error = "unknown command '" + words + "' (orvane-ctl --help lists them)";
        return false;
      }
    } else if (def == nullptr) {
      error = "unknown option " + name + " (orvane-ctl --help lists them)";
      return false;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      if (std::find(def->Options.begin(), def->Options.end(), name) == def->Options.end()) {
        error = "'" + std::string(def->Name) + "' has no option " + name;
        return false;
      }
      if (!ParseCommandOption(arg, rest, o, error)) return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (help) {
    o.Command = EOvCtlCommand::Help;
    // The help topic is the matched command's name, or the words typed so far; an empty topic
    // stands for the program's help.
    o.HelpTopic = def ? def->Name : words;
    if (!OvCtlUsage(o.HelpTopic).empty()) return true;
    error = "no help for '" + o.HelpTopic + "'";
    return false;
  }
  if (def == nullptr) {
    error = words.empty() ? "no command given (orvane-ctl --help lists them)"
                          : "incomplete command '" + words + "' (orvane-ctl help " + words +
                                " lists the choices)";
    return false;
  }
  o.Command = def->Command;
  // Count defaults to 1, so a monitor without --count is set to 0, which means it has no end.
  if (def->Command == EOvCtlCommand::Monitor && !o.CountGiven) o.Count = 0;
  // Positional arguments are checked last, so that options given after them (such as --yes) are
  // already set.
  return ParsePositional(*def, positional, o, error);
}

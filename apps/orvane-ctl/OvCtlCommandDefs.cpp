// The commands of orvane-ctl with their arguments, options and help texts.

#include "OvCtlCommandDefs.h"

#include "OvCtlOptions.h"

// The table is built once on the first call, as a function-local static, and returned by
// reference. The parser and both help forms therefore share one list.
const std::vector<TOvCtlCommandDef>& OvCtlCommandDefs() {
  // Each entry gives the command's words, its enum, its usage line, its help text and the options
  // it accepts. A name may be several words, such as "dat queue set".
  static const std::vector<TOvCtlCommandDef> defs = {
      {"info",
       EOvCtlCommand::Info,
       "info",
       "Prints the beacon's hardware and firmware identity and its uptime.",
       {}},
      {"settings get",
       EOvCtlCommand::SettingsGet,
       "settings get [FILE]",
       "Reads the beacon's settings and prints them, one KEY=VALUE line each, or writes them\n"
       "to FILE as a .beacon settings file.",
       {}},
      {"settings apply",
       EOvCtlCommand::SettingsApply,
       "settings apply FILE [--no-save]",
       "Reads the .beacon settings file FILE (a value that does not fit its field is named\n"
       "and stops the command), writes the settings into the beacon, stores them there unless\n"
       "--no-save is given, reads them back and names every field the beacon did not take\n"
       "(exit status 1).",
       {"--no-save"}},
      {"settings reset",
       EOvCtlCommand::SettingsReset,
       "settings reset --yes",
       "Sets the beacon's settings back to its factory defaults. --yes is required.",
       {"--yes"}},
      {"status",
       EOvCtlCommand::Status,
       "status [--count N] [--groups LIST] [--interval S]",
       "Prints the beacon's status reports, one line each, until N have arrived (default 1;\n"
       "0 runs until stopped). A beacon in manual status mode, or any beacon when --groups is\n"
       "given, is asked for a report every S seconds (default 1). LIST is a comma-separated\n"
       "choice of env, att, mag, acc, raw, comp or all.",
       {"--count", "--groups", "--interval"}},
      {"ping",
       EOvCtlCommand::Ping,
       "ping ID [--count N] [--interval S]",
       "Pings remote beacon ID (1-15) N times (default 1; 0 until stopped), at most once\n"
       "every S seconds (default 1), and prints one line per reply: beacon, range, position\n"
       "and RSSI, or the error.",
       {"--count", "--interval"}},
      {"echo",
       EOvCtlCommand::Echo,
       "echo ID [PAYLOAD] [--count N] [--interval S]",
       "Sends an ECHO to remote beacon ID (1-15) carrying PAYLOAD (at most 31 characters;\n"
       "default the acoustic page's payload) and prints one line per reply, as ping does.",
       {"--count", "--interval"}},
      {"dat send",
       EOvCtlCommand::DatSend,
       "dat send ID TEXT [--type TYPE]",
       "Sends TEXT (at most 31 characters) as a DAT packet to beacon ID (0 for all beacons).\n"
       "TYPE is one-way, one-way-usbl, request (default), request-usbl or request-extended;\n"
       "the answer to a request is printed too.",
       {"--type"}},
      {"dat queue set",
       EOvCtlCommand::DatQueueSet,
       "dat queue set ID TEXT",
       "Queues TEXT (at most 31 characters) in the beacon for beacon ID (0 for any) to collect.",
       {}},
      {"dat queue clear",
       EOvCtlCommand::DatQueueClear,
       "dat queue clear",
       "Empties the beacon's DAT queue.",
       {}},
      {"dat queue status",
       EOvCtlCommand::DatQueueStatus,
       "dat queue status",
       "Prints the number of bytes waiting in the beacon's DAT queue.",
       {}},
      {"cal",
       EOvCtlCommand::Cal,
       "cal ACTION",
       "Runs a calibration action: acc-defaults, acc-reset, acc-calc, mag-defaults, mag-reset,\n"
       "mag-calc, pres-reset or pres-calc. After a calculation, a defaults action or a\n"
       "pressure action that succeeded, the settings are stored in the beacon (SETTINGS_SAVE).",
       {}},
      {"monitor",
       EOvCtlCommand::Monitor,
       "monitor [--count N]",
       "Prints every message the beacon sends, decoded as in the journal, until N have\n"
       "arrived (default: until stopped). Lines that do not decode go to standard error.",
       {"--count"}},
  };
  return defs;
}

// An empty topic gives the general help. Otherwise the result has the help of each command whose
// name equals the topic or starts with it followed by a space. For example, "dat queue" matches
// the three queue commands, "dat" matches all four DAT commands, and "dat q" matches none.
std::string OvCtlUsage(const std::string& topic) {
  if (topic.empty()) {
    std::string text =
        "Usage: orvane-ctl [--port P] [--baud B] [--json] [--timeout SECONDS] [--ini FILE]\n"
        "                  COMMAND [ARGS]\n"
        "\n"
        "Works an Orvane beacon from scripts, without a window. The port and baud rate default\n"
        "to those Orvane Tools stored; P is a device (/dev/ttyUSB0), a pseudo-terminal\n"
        "(/dev/pts/3), SIM (the built-in virtual beacon) or replay:FILE (a capture played back;\n"
        "nothing is sent then).\n"
        "\n"
        "Commands:\n";
    // The command list is taken from the table, so the general help lists exactly the commands the
    // table defines.
    for (const TOvCtlCommandDef& def : OvCtlCommandDefs())
      text += "  " + std::string(def.Usage) + "\n";
    text +=
        "\n"
        "Options:\n"
        "  --port P           the serial port\n"
        "  --baud B           its baud rate (4800, 9600, 19200, 57600, 115200)\n"
        "  --json             one JSON object per result line (JSON Lines)\n"
        "  --timeout SECONDS  the longest wait for a reply (default 5)\n"
        "  --ini FILE         the Orvane Tools settings file to take the defaults from\n"
        "                     (default: orvanetools.ini where Orvane Tools keeps it, beside\n"
        "                     the programs or in ~/.local/share/OrvaneTools/)\n"
        "  --                 the arguments after it are texts, even when they begin with -\n"
        "  --help             this text; COMMAND --help for a command's own\n"
        "\n"
        "Exit status: 0 done; 1 the beacon reported an error or a verification failed;\n"
        "2 usage; 3 the port cannot be opened or was lost; 4 no reply within the timeout;\n"
        "128 + the signal's number when stopped by SIGINT or SIGTERM, 141 when the output\n"
        "is no longer read.\n";
    return text;
  }
  std::string text;
  for (const TOvCtlCommandDef& def : OvCtlCommandDefs()) {
    const std::string name = def.Name;
    // The comparison covers topic.size() + 1 characters, so a topic must match whole words at the
    // start of the name.
    if (name != topic && name.compare(0, topic.size() + 1, topic + " ") != 0) continue;
    // A blank line separates the entries when several commands match.
    if (!text.empty()) text += "\n";
    text += "Usage: orvane-ctl [OPTIONS] " + std::string(def.Usage) + "\n\n" + def.Text + "\n";
  }
  // The result is empty when no command matches the topic.
  return text;
}

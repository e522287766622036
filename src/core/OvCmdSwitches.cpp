/*
 * One table of switches drives both the usage text and the check of the command line, so adding a
 * row is enough for a new switch to be listed and accepted. IsSwitch decides which parameters are
 * checked at all: only those after the first position that start with - or /. FindSwitch matches
 * the table by name, ignoring case and surrounding blanks, and ValueProblem checks the value
 * against the switch's kind. OvCmdLineProblems passes over Qt's own options and the help and
 * version forms without a message, while OvCmdSwitchUsable turns down any switch the table lacks.
 */
#include "core/OvCmdSwitches.h"

#include <QString>
#include <algorithm>
#include <cstdint>

#include "util/KvComPort.h"
#include "util/KvFormat.h"
#include "util/KvText.h"

namespace {

// Options the Qt platform reads from the same command line; passed over without a word.
const char* const kQtSwitches[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "reverse",
    "session",
    "style",
    "stylesheet",
    "widgetcount",
    "display",
    "geometry",
    "nograb",
    "dograb",
    "sync",
};

// Both sides are upper-cased and the typed name is trimmed, so " baud " finds the BAUD row. The
// pointer is into the static table and stays valid for the whole run.
const TOvCmdSwitch* FindSwitch(const QString& name) {
  const std::string wanted = KvUpperCase(name.trimmed().toStdString());
  for (const TOvCmdSwitch& s : OvCmdSwitches()) {
    if (KvUpperCase(s.Name) == wanted) return &s;
  }
  return nullptr;
}

// Only an exact name matches, ignoring case: "Style" matches "style", but "styles" does not.
bool IsQtSwitch(const QString& name) {
  return std::any_of(std::begin(kQtSwitches), std::end(kQtSwitches),
                     [&](const char* s) { return name.compare(s, Qt::CaseInsensitive) == 0; });
}

// Empty when the value suits the kind; otherwise what it should have been.
std::string ValueProblem(EOvSwitchValue kind, const QString& value) {
  // The std::string form is what KvTryStrToCount takes. The QString form is kept for the
  // case-insensitive ON/OFF and emptiness tests.
  const std::string text = value.toStdString();
  std::int32_t n = 0;
  switch (kind) {
    case EOvSwitchValue::None:
    case EOvSwitchValue::Action:
      return {};
    case EOvSwitchValue::OnOff:
      return value.compare("ON", Qt::CaseInsensitive) == 0 ||
                     value.compare("OFF", Qt::CaseInsensitive) == 0
                 ? std::string()
                 : "ON or OFF";
    case EOvSwitchValue::Count:
      // An empty value passes, so "/LOGENTRIES" alone is accepted, while "/LOGENTRIES=ten" gets
      // the text "a whole number".
      return value.isEmpty() || KvTryStrToCount(text, n) ? std::string() : "a whole number";
    case EOvSwitchValue::Baud:
      // "9600" passes; "100" converts but is below 110, so it gets the text.
      return KvTryStrToCount(text, n) && n >= 110 ? std::string() : "a baud rate of 110 or more";
    case EOvSwitchValue::Text:
      return value.isEmpty() ? "a value" : std::string();
  }
  // Reached only for a value outside the enumerators, which is then treated as acceptable.
  return {};
}

// A parameter at Index 0 is never a switch. Parameters without a leading - or / are not switches
// either, so every check passes them.
bool IsSwitch(const TKvAppCmdLineParam& p) {
  return p.Index > 0 && (p.Param.startsWith(u'-') || p.Param.startsWith(u'/'));
}

}  // namespace

const std::vector<TOvCmdSwitch>& OvCmdSwitches() {
  // The table is built once, on the first call. Its order is the order of the usage lines.
  static const std::vector<TOvCmdSwitch> table = {
      {"PORT", EOvSwitchValue::Text, "name",
       "use this serial port for this run only (/dev/ttyUSB0, /dev/pts/3, SIM)"},
      {"BAUD", EOvSwitchValue::Baud, "rate",
       "use this baud rate for this run only (other rates round down to a standard one)"},
      {"E", EOvSwitchValue::None, "", "engineering mode: the log also records every notification"},
      {"MIN", EOvSwitchValue::None, "", "start with the window minimised"},
      {"LOG", EOvSwitchValue::OnOff, "ON|OFF",
       "write the application log during the run, or only when the program closes"},
      {"LOGAUTOSAVE", EOvSwitchValue::Count, "minutes",
       "save the application log every so many minutes (0: only at close)"},
      {"LOGENTRIES", EOvSwitchValue::Count, "lines",
       "keep at most this many log lines, up to 10000 (0: no limit)"},
      {"RECORD", EOvSwitchValue::Text, "file", "record the port's traffic into a capture file"},
      {"HELP", EOvSwitchValue::Action, "", "print this text and exit (also -h, --help, /?)"},
      {"VERSION", EOvSwitchValue::Action, "", "print the version and exit (also --version)"},
  };
  return table;
}

EOvCmdLineAction OvCmdLineAction(const TKvAppCmdLineParams& params) {
  // The first help or version switch decides the answer, so "-version -h" gives Version and "-h
  // -version" gives Usage.
  for (const TKvAppCmdLineParam& p : params) {
    if (!IsSwitch(p)) continue;
    // "--help" arrives as the switch "-help".
    QString name = p.Switch.trimmed();
    // Only one dash is removed, so "--help" becomes "help" and "---help" stays unknown.
    if (name.startsWith(u'-')) name.remove(0, 1);
    if (name == "?" || name.compare("h", Qt::CaseInsensitive) == 0 ||
        name.compare("help", Qt::CaseInsensitive) == 0) {
      return EOvCmdLineAction::Usage;
    }
    if (name.compare("version", Qt::CaseInsensitive) == 0) return EOvCmdLineAction::Version;
  }
  return EOvCmdLineAction::Run;
}

std::string OvCmdUsage(const std::string& program) {
  std::string text = "Usage: " + program + " [switches]\n" +
                     "A switch starts with - or /; a value follows = or :. "
                     "Names are not case-sensitive.\n";
  for (const TOvCmdSwitch& s : OvCmdSwitches()) {
    std::string left = std::string("  /") + s.Name;
    // A switch with a value name shows it, giving "  /BAUD=rate". The left column is then padded
    // to 22 characters before the help text.
    if (*s.ValueName) left += std::string("=") + s.ValueName;
    text += KvFormat("%-22s %s\n", left.c_str(), s.Help);
  }
  return text;
}

bool OvCmdSwitchUsable(const TKvAppCmdLineParam& param) {
  // A switch missing from the table is not usable, even a Qt option or a help form that
  // OvCmdLineProblems passes silently.
  if (!IsSwitch(param)) return true;
  const TOvCmdSwitch* s = FindSwitch(param.Switch);
  return s != nullptr && ValueProblem(s->Kind, param.Value).empty();
}

std::vector<std::string> OvCmdLineProblems(const TKvAppCmdLineParams& params) {
  std::vector<std::string> problems;
  for (const TKvAppCmdLineParam& p : params) {
    if (!IsSwitch(p)) continue;
    const std::string typed = p.Param.toStdString();
    const TOvCmdSwitch* s = FindSwitch(p.Switch);
    if (s == nullptr) {
      // Wrapping the one parameter in a list reuses OvCmdLineAction, so "-h", "--help" and "/?"
      // are not reported as unknown.
      if (IsQtSwitch(p.Switch) || OvCmdLineAction({p}) != EOvCmdLineAction::Run) continue;
      problems.push_back("Unknown command-line switch \"" + typed + "\" ignored.");
      continue;
    }
    const std::string want = ValueProblem(s->Kind, p.Value);
    if (!want.empty()) {
      // For "/BAUD=100" the message is: Command-line switch "/BAUD=100" ignored: BAUD needs a baud
      // rate of 110 or more.
      problems.push_back("Command-line switch \"" + typed + "\" ignored: " + s->Name + " needs " +
                         want + ".");
    }
  }
  return problems;
}

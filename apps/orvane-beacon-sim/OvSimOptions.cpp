/*
 * Parses the simulator's command-line arguments into TOvSimOptions and supplies the help text.
 * Every option except --help and --verbose consumes the next argument as its value. Numeric values
 * go through ParseNumber's whole-string and range check, and --ids goes through ParseIds. The
 * first unknown option or bad value stops parsing with a message in `error`. A --help anywhere
 * still lets later arguments be checked, so a bad option after it still fails.
 */
#include "OvSimOptions.h"

#include <cstdlib>
#include <sstream>

#include "util/OvBeaconId.h"

namespace {

// The whole text must be a number: "0.5" passes, while "0.5x" and "" fail. The negated range test
// also rejects NaN. On failure `value` is left untouched.
bool ParseNumber(const std::string& text, double lo, double hi, double& value) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end == nullptr || *end != '\0' || !(v >= lo && v <= hi)) return false;
  value = v;
  return true;
}

// Each comma-separated item must be a whole beacon identifier, so "2,3" gives {2, 3}, "2,,3" fails
// on the empty item and "2.5" fails the integer test. getline yields no item after a trailing
// comma, so "2,3," is read as "2,3". Duplicates are kept as given.
bool ParseIds(const std::string& text, std::vector<uint8_t>& ids) {
  ids.clear();
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    double v = 0;
    if (!ParseNumber(item, kOvBeaconIdFirst, kOvBeaconIdLast, v) || v != static_cast<int>(v))
      return false;
    ids.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

}  // namespace

std::string OvSimUsage() {
  return "Usage: orvane-beacon-sim [options]\n"
         "Serves a virtual beacon on a pseudo-terminal. The first line of output is the\n"
         "device to open (for example /dev/pts/5); stop with Ctrl+C.\n"
         "\n"
         "Options:\n"
         "  --local ID         acoustic identifier of the local beacon (1-15, default 1)\n"
         "  --ids LIST         remote beacons, comma-separated (default 2,3,4,5,6; empty: none)\n"
         "  --traffic SECONDS  requests from the remote beacons this often (default 30, 0: none)\n"
         "  --seed N           seed of noise, faults and traffic (default 1)\n"
         "  --noise RATE       noise characters before a line, probability per line (0-1)\n"
         "  --corrupt RATE     a changed hex digit, probability per line\n"
         "  --truncate RATE    a line cut short, probability per line\n"
         "  --drop RATE        a line not sent, probability per line\n"
         "  --usbl-samples N   samples of a USBL correlation trace (16-450, default 300)\n"
         "  --nmea udp:HOST:PORT  also send GGA and HDT of a vessel moving slowly along a\n"
         "                     line, twice a second, to this UDP address\n"
         "  --verbose          log every command to standard error\n"
         "  --help             show this text\n";
}

bool OvSimParseOptions(const std::vector<std::string>& args, TOvSimOptions& options,
                       std::string& error) {
  // This default is set before the loop so that a --traffic value overrides it.
  options.Config.RemoteTrafficInterval = 30;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      options.Help = true;
      continue;
    }
    if (a == "--verbose" || a == "-v") {
      options.Verbose = true;
      continue;
    }
    // An option that is neither a flag nor followed by another argument is reported here, whether
    // it is unknown or just missing its value.
    if (i + 1 >= args.size()) {
      error = "unknown option or missing value: " + a;
      return false;
    }
    // The pre-increment consumes the value, so the loop resumes at the argument after it.
    const std::string& value = args[++i];
    double v = 0;
    bool ok = true;
    auto& c = options.Config;
    if (a == "--local") {
      // The cast comparison rejects fractions, for example 3.5.
      ok = ParseNumber(value, kOvBeaconIdFirst, kOvBeaconIdLast, v) && v == static_cast<int>(v);
      c.LocalId = static_cast<uint8_t>(v);
    } else if (a == "--ids") {
      // An empty list means no remote beacons at all, not the default list.
      ok = value.empty() || ParseIds(value, c.RemoteIds);
      if (value.empty()) c.RemoteIds.clear();
    } else if (a == "--traffic") {
      ok = ParseNumber(value, 0, 86400, c.RemoteTrafficInterval);
    } else if (a == "--seed") {
      char* end = nullptr;
      c.Seed = std::strtoull(value.c_str(), &end, 10);
      // A leading minus is rejected explicitly because strtoull would accept it and wrap it to a
      // large unsigned value.
      ok = !value.empty() && value[0] != '-' && end != nullptr && *end == '\0';
    } else if (a == "--noise") {
      ok = ParseNumber(value, 0, 1, c.Faults.Noise);
    } else if (a == "--corrupt") {
      ok = ParseNumber(value, 0, 1, c.Faults.Corrupt);
    } else if (a == "--truncate") {
      ok = ParseNumber(value, 0, 1, c.Faults.Truncate);
    } else if (a == "--drop") {
      ok = ParseNumber(value, 0, 1, c.Faults.Drop);
    } else if (a == "--nmea") {
      std::string reason;
      // Only a UDP endpoint is accepted. The parser's own reason is dropped in favour of the
      // generic bad-value message.
      ok = TOvNavEndpoint::ParseOutput(value, options.Nmea, reason) &&
           options.Nmea.Kind == EOvNavEndpointKind::Udp;
    } else if (a == "--usbl-samples") {
      ok = ParseNumber(value, 16, 450, v);
      // A fraction passes the range check and is truncated here, so "300.7" gives 300 samples.
      c.UsblSamples = static_cast<int>(v);
    } else {
      error = "unknown option: " + a;
      return false;
    }
    if (!ok) {
      error = "bad value for " + a + ": " + value;
      return false;
    }
  }
  return true;
}

// orvane-beacon-sim: a virtual beacon on a pseudo-terminal.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OvSimNmea.h"
#include "OvSimOptions.h"
#include "OvSimPtyServer.h"
#include "sim/OvSimBeacon.h"

namespace {
// Set by the signal handler and read by both the terminal loop and the NMEA thread; that is why it
// is atomic.
std::atomic<bool> gStop{false};
void OnSignal(int) {
  gStop.store(true);
}
}  // namespace

int main(int argc, char** argv) {
  TOvSimOptions options;
  std::string error;
  // The program name is left out of the argument list.
  if (!OvSimParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "orvane-beacon-sim: %s\n%s", error.c_str(), OvSimUsage().c_str());
    // A usage error exits with status 2 and prints the help after the message.
    return 2;
  }
  if (options.Help) {
    std::fputs(OvSimUsage().c_str(), stdout);
    return 0;
  }

  TOvSimBeacon beacon(options.Config);
  const bool verbose = options.Verbose;
  // Rejected commands are always logged; every other line is logged only with --verbose.
  beacon.OnLog = [verbose](bool isError, const std::string& text) {
    if (isError || verbose) std::fprintf(stderr, "%s\n", text.c_str());
  };

  TOvSimPtyServer server(beacon);
  if (!server.Open(error)) {
    std::fprintf(stderr, "orvane-beacon-sim: %s\n", error.c_str());
    return 1;
  }
  // The device path is the first line of standard output. It is flushed at once so a script
  // reading through a pipe gets it without waiting.
  std::printf("%s\n", server.DevicePath().c_str());
  std::fflush(stdout);

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // With SIGPIPE ignored, a write to a closed reader fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  // The vessel's sentences go out on their own thread, beside the terminal's loop.
  std::unique_ptr<TOvSimNmea> nmea;
  std::thread nmeaThread;
  if (options.Nmea.Kind == EOvNavEndpointKind::Udp) {
    nmea = std::make_unique<TOvSimNmea>(options.Nmea, TOvSimVessel());
    if (!nmea->Open(error)) {
      std::fprintf(stderr, "orvane-beacon-sim: %s\n", error.c_str());
      return 1;
    }
    // The thread captures `nmea` by reference. This holds because the thread is joined before main
    // returns and `nmea` is destroyed.
    nmeaThread = std::thread([&nmea] { nmea->Run(gStop); });
  }

  // Blocks on the main thread until SIGINT or SIGTERM sets gStop, which also ends the NMEA loop.
  server.Run(gStop);
  if (nmeaThread.joinable()) nmeaThread.join();
  if (verbose) std::fprintf(stderr, "orvane-beacon-sim: stopped\n");
  return 0;
}

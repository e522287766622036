// orvane-ctl: the beacon from scripts, without a window. Parses the command line, runs one
// command on the Qt event loop and exits with its status (see --help).

#include <QCoreApplication>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "OvCtlOptions.h"
#include "OvCtlSession.h"
#include "core/OvSignalWatch.h"
#include "sim/port/OvSimPort.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TOvCtlOptions options;
  std::string error;
  if (!OvCtlParseArgs(args, options, error)) {
    std::cerr << "orvane-ctl: " << error << std::endl;
    return kOvCtlExitUsage;
  }
  if (options.Command == EOvCtlCommand::Help) {
    std::cout << OvCtlUsage(options.HelpTopic);
    return kOvCtlExitOk;
  }

  // A reader that goes away ends the command through a failed write, with the port closed.
  std::signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Orvane Tools"));
  // The port SIM is the built-in virtual beacon.
  OvRegisterSimPort();
  TOvCtlSession session(options, std::cout, std::cerr);
  session.OnDone = [](int code) { QCoreApplication::exit(code); };
  TOvSignalWatch stopper([&session](int signo) { session.Interrupt(signo); });
  session.Start();
  return QCoreApplication::exec();
}

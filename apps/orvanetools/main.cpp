// Orvane Tools: the desktop program. Starts the user interface, creates the main window and
// runs the event loop until the window closes (by its close button, or by SIGINT or SIGTERM,
// which close it the same way so the settings and the log are saved).

#include <QApplication>
#include <cstdio>
#include <memory>

#include "core/OvApp.h"
#include "core/OvCmdSwitches.h"
#include "framework/KvApp.h"
#include "sim/port/OvSimPort.h"
#include "ui/OvMainFrm.h"
#include "ui/OvScreenshotTour.h"
#include "ui/OvSignalClose.h"

int main(int argc, char** argv) {
  // Usage and version are answered before any display is needed.
  const TKvAppCmdLineParams params = TKvApp::GetCmdParams();
  switch (OvCmdLineAction(params)) {
    case EOvCmdLineAction::Usage:
      std::fputs(OvCmdUsage("orvanetools").c_str(), stdout);
      return 0;
    case EOvCmdLineAction::Version:
      std::printf("orvanetools %s\n", TKvApp::GetAppInfo().FileVersion.toStdString().c_str());
      return 0;
    case EOvCmdLineAction::Run:
      break;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane Tools"));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.orvanemarine.orvanetools"));

  // The port list offers the in-process virtual beacon "SIM".
  OvRegisterSimPort();
  TOvMainFrm window;
  TOvSignalClose closer(&window);
  // Pictures of every page for the documentation (scripts/screenshots).
  std::unique_ptr<TOvScreenshotTour> tour;
  const QString pictures = qEnvironmentVariable(TOvScreenshotTour::kEnvVar);
  if (!pictures.isEmpty())
    tour = std::make_unique<TOvScreenshotTour>(&window, window.uTabPages, pictures);
  if (OvApp->StartMinimised())
    window.showMinimized();
  else
    window.show();
  return app.exec();
}

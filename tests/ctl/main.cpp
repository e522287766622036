// The orvane-ctl tests run its commands on the Qt event loop, in-process on the virtual beacon
// "SIM", and as a program on a pseudo-terminal.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <clocale>

#include "sim/port/OvSimPort.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  QCoreApplication app(argc, argv);
  OvRegisterSimPort();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

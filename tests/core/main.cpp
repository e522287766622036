// The core tests need a Qt application object: the serial ports deliver their events through
// the Qt event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

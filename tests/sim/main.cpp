// Test program of the virtual beacon: a Qt application object for the port tests, which run
// the event loop, then GoogleTest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

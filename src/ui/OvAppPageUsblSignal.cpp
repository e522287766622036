#include "ui/OvAppPageUsblSignal.h"

TOvAppPageUsblSignal::TOvAppPageUsblSignal(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageUsblSignal"));
  setWindowTitle(QStringLiteral("Usbl"));
}

#include "ui/OvAppPageDAT.h"

TOvAppPageDAT::TOvAppPageDAT(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageDAT"));
  setWindowTitle(QStringLiteral("Data (DAT Protocol)"));
}

#include "ui/OvAppPageUsblFix.h"

TOvAppPageUsblFix::TOvAppPageUsblFix(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageUsblFix"));
  setWindowTitle(QStringLiteral("Fix"));
}

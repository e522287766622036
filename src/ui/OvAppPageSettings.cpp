#include "ui/OvAppPageSettings.h"

TOvAppPageSettings::TOvAppPageSettings(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageSettings"));
  setWindowTitle(QStringLiteral("Settings"));
}

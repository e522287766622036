#include "ui/OvAppPageAcoustic.h"

TOvAppPageAcoustic::TOvAppPageAcoustic(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageAcoustic"));
  setWindowTitle(QStringLiteral("Acoustic"));
}

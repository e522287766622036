/*
 * Hands TOvSignalWatch a callback that counts each signal and closes the window through a
 * QPointer, skipping a window already destroyed.
 */
#include "ui/OvSignalClose.h"

#include <QWidget>

#include "core/OvSignalWatch.h"

TOvSignalClose::TOvSignalClose(QWidget* window, QObject* parent)
    : QObject(parent),
      fWindow(window),
      fWatch(std::make_unique<TOvSignalWatch>([this](int) { HandleSignal(); })) {}

TOvSignalClose::~TOvSignalClose() = default;

void TOvSignalClose::HandleSignal() {
  ++fReceived;
  if (fWindow) fWindow->close();
}

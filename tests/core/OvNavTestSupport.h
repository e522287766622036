#pragma once
// Helpers of the navigation tests: a UDP listener on loopback, a free port, fixes, and a
// navigator whose journal is recorded.

#include <QUdpSocket>
#include <memory>
#include <string>
#include <vector>

#include "core/OvNavigator.h"
#include "messages/OvCmdXcvrFix.h"

// A port nobody listens on now (the system's choice for a socket that is closed again).
int OvFreeUdpPort();

// Collects the datagrams sent to a loopback port.
class TOvUdpListener {
 public:
  explicit TOvUdpListener(int port);
  bool Bound() const { return fSocket.state() == QAbstractSocket::BoundState; }
  // Takes what has arrived so far.
  std::vector<std::string> Take();
  // Waits until at least `count` datagrams have arrived (or the time is up).
  std::vector<std::string> WaitFor(size_t count, int timeoutMs = 5000);

 private:
  QUdpSocket fSocket;
  std::vector<std::string> fReceived;
};

// Sends one datagram to a loopback port.
void OvUdpSend(int port, const std::string& text);

// A fix of beacon `id` at east, north and depth, with range and USBL groups.
TOvCmdXcvrFix OvTestFix(int id, double east, double north, double depth);

// A navigator without a command processor whose journal lines are kept as "ERROR|text" or
// "INFO|text".
struct TOvNavTestNavigator {
  TOvNavTestNavigator();
  std::vector<std::string> Journal;
  std::unique_ptr<TOvNavigator> Nav;
};

#pragma once
// An in-memory port for processor tests: characters fed in are delivered through OnRxChar as
// the serial component would, and every write is recorded.

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/OvCmdPort.h"

class TOvCmdPortFake : public TOvCmdPort {
 public:
  bool connected = true;
  bool writeResult = true;
  std::string input;                // received characters not yet read
  std::vector<std::string> writes;  // every WriteStr, in order

  bool Connected() const override { return connected; }
  int InputCount() override { return static_cast<int>(input.size()); }
  int Read(char* buffer, int count) override {
    const int n = std::min(count, InputCount());
    std::copy_n(input.begin(), n, buffer);
    input.erase(0, static_cast<size_t>(n));
    return n;
  }
  bool WriteStr(const std::string& text) override {
    writes.push_back(text);
    return writeResult;
  }

  // Queues the characters and raises the received-character event once for all of them.
  void Feed(const std::string& chars) {
    input += chars;
    if (OnRxChar) OnRxChar(InputCount());
  }
};

/*
 * ReadStr works through the virtual InputCount and Read, and never asks for more characters than
 * are available.
 */
#include "core/OvComPort.h"

std::string TOvComPort::ReadStr(int count) {
  const int available = InputCount();
  if (count < 0 || count > available) count = available;
  std::string text;
  if (count <= 0) return text;
  text.resize(static_cast<size_t>(count));
  const int read = Read(text.data(), count);
  text.resize(static_cast<size_t>(read > 0 ? read : 0));
  return text;
}

#include "core/OvComPortSwitch.h"

#include "core/OvComPortRegistry.h"

namespace {

// Counts the events of the backend that are running, so a backend replaced from inside one of
// its own events is freed only after it has returned.
class TEventScope {
 public:
  explicit TEventScope(int& depth) : fDepth(depth) { ++fDepth; }
  ~TEventScope() { --fDepth; }
  TEventScope(const TEventScope&) = delete;
  TEventScope& operator=(const TEventScope&) = delete;

 private:
  int& fDepth;
};

}  // namespace

TOvComPortSwitch::~TOvComPortSwitch() {
  // The backends' events check that their backend is still the current one; reset() clears
  // the pointer before the backend goes, so a backend closing itself calls nothing back.
  fBackend.reset();
  fRetired.clear();
}

void TOvComPortSwitch::Retire() {
  if (!fBackend) return;
  if (fEventDepth > 0) {
    fRetired.push_back(std::move(fBackend));
  } else {
    fBackend.reset();
  }
}

void TOvComPortSwitch::FreeRetired() {
  if (fEventDepth == 0) fRetired.clear();
}

bool TOvComPortSwitch::Open(std::string& reason) {
  Close();
  FreeRetired();
  Retire();
  fBackend = TOvComPortRegistry::CreatePort(PortName());
  if (!fBackend) {
    reason = "No port of this kind is available";
    return false;
  }
  TOvComPort* backend = fBackend.get();
  backend->SetPortName(PortName());
  backend->SetFraming(Framing());
  backend->SetInputBufferSize(InputBufferSize());
  // Events of a backend that has since been replaced are dropped.
  backend->OnRxChar = [this, backend](int count) {
    if (fBackend.get() != backend) return;
    TEventScope scope(fEventDepth);
    DoRxChar(count);
  };
  backend->OnAfterOpen = [this, backend] {
    if (fBackend.get() != backend) return;
    TEventScope scope(fEventDepth);
    DoAfterOpen();
  };
  backend->OnAfterClose = [this, backend] {
    if (fBackend.get() != backend) return;
    TEventScope scope(fEventDepth);
    DoAfterClose();
  };
  backend->OnFatalError = [this, backend](const std::string& why) {
    if (fBackend.get() != backend) return;
    TEventScope scope(fEventDepth);
    DoFatalError(why);
  };
  return backend->Open(reason);
}

void TOvComPortSwitch::Close() {
  if (fBackend) fBackend->Close();
}

void TOvComPortSwitch::ClearBuffer(bool input, bool output) {
  if (fBackend) fBackend->ClearBuffer(input, output);
}

bool TOvComPortSwitch::Connected() const {
  return fBackend && fBackend->Connected();
}

int TOvComPortSwitch::InputCount() {
  return fBackend ? fBackend->InputCount() : 0;
}

int TOvComPortSwitch::Read(char* buffer, int count) {
  const int read = fBackend ? fBackend->Read(buffer, count) : 0;
  if (read > 0 && OnTapRead) OnTapRead(buffer, read);
  return read;
}

bool TOvComPortSwitch::WriteStr(const std::string& text) {
  const bool written = fBackend && fBackend->WriteStr(text);
  if (written && OnTapWrite) OnTapWrite(text);
  return written;
}

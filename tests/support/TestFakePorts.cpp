/*
 * Registers a factory for "fake:" ports for the object's lifetime; the captureless factory reaches
 * the shared state only through the two statics, giving each new port the current open failure and
 * recording it for Made() and Last().
 */
#include "TestFakePorts.h"

#include <memory>
#include <stdexcept>

#include "core/OvComPortRegistry.h"

std::vector<TOvComPortFake*> TOvTestFakePorts::sMade;
std::string TOvTestFakePorts::sOpenFailure;

TOvTestFakePorts::TOvTestFakePorts() {
  sMade.clear();
  sOpenFailure.clear();
  TOvComPortRegistry::RegisterPrefix(kPrefix, [] {
    auto port = std::make_unique<TOvComPortFake>();
    // Read when the port is made, so a later SetOpenFailure leaves ports already made unchanged.
    port->SetOpenFailure(sOpenFailure);
    sMade.push_back(port.get());
    return std::unique_ptr<TOvComPort>(std::move(port));
  });
}

TOvTestFakePorts::~TOvTestFakePorts() {
  TOvComPortRegistry::Unregister(kPrefix);
  sMade.clear();
  sOpenFailure.clear();
}

TOvComPortFake& TOvTestFakePorts::Last() const {
  if (sMade.empty()) throw std::logic_error("no in-memory port has been opened");
  return *sMade.back();
}

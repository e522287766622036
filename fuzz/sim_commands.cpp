// Fuzz target: the virtual beacon's command decoders (the beacon's side of the protocol).
//
// Input: one or more commands, each a length byte, a command identifier and field bytes. The
// harness frames each as a "#" command line with a valid CRC, so the fields reach the
// beacon's decoder classes and handlers; the beacon then runs for a few seconds of model time.
// Whatever it is told, every line it sends must still pass the host's checks.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTools.h"
#include "sim/OvSimBeacon.h"
#include "sim/OvSimFaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOvSimConfig config;
  config.UsblSamples = 32;
  TOvSimBeacon beacon(config);
  for (size_t pos = 0; pos < size;) {
    const size_t len = std::min<size_t>(data[pos], size - pos - 1);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < len; ++i) bytes.push_back(data[pos + 1 + i]);
    pos += 1 + len;
    if (bytes.empty()) continue;
    std::string line = OvFuzzLine(bytes);
    line[0] = '#';
    beacon.Receive(line);
    beacon.Advance(2000);
  }
  beacon.Advance(5000);
  const std::string out = beacon.TakeOutput();
  for (size_t start = out.find('$'); start != std::string::npos;) {
    const size_t end = out.find("\r\n", start);
    OV_FUZZ_CHECK(end != std::string::npos);
    OV_FUZZ_CHECK(TOvSimFaults::LinePasses(out.substr(start + 1, end - start - 1)));
    start = out.find('$', end);
  }
  return 0;
}

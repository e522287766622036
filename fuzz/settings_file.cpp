// Fuzz target: the beacon settings file loader (TOvCmdSettings::FromIniFile).
//
// Input: the bytes of a settings file. The record read from it, written to a new file and
// read again, must give the same record: whatever a file holds, what the program stores from
// it is what it writes.

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzTools.h"
#include "messages/OvCmdSettings.h"
#include "util/KvIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = OvFuzzScratchFile("settings", data, size);
  TKvIniFile ini(path);
  TOvCmdSettings first;
  first.FromIniFile(ini);

  const std::string copyPath = OvFuzzScratchFile("settings_copy", nullptr, 0);
  TKvIniFile copy(copyPath);
  OV_FUZZ_CHECK(first.ToIniFile(copy));
  TOvCmdSettings second;
  OV_FUZZ_CHECK(second.FromIniFile(copy));
  if (!(second == first)) {
    // Show the two records as files, so the field that changed can be seen.
    TKvIniFile again(OvFuzzScratchFile("settings_again", nullptr, 0));
    second.ToIniFile(again);
    std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", copy.Text().c_str(), again.Text().c_str());
  }
  OV_FUZZ_CHECK(second == first);
  std::remove(path.c_str());
  std::remove(copyPath.c_str());
  return 0;
}

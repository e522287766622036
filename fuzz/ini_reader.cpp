// Fuzz target: the INI file reader.
//
// Input: the bytes of a file. The file is read; every section and key it lists must be found
// again, every value read stays within the length limit (in characters), the text written back
// reads into the same text (a second pass changes nothing), and a value written reads back as
// written after a save and a reload.

#include <cstdint>
#include <string>

#include "FuzzTools.h"
#include "util/KvIniFile.h"

namespace {

// UTF-8 characters: the bytes that are not continuation bytes.
size_t Characters(const std::string& text) {
  size_t count = 0;
  for (char ch : text) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = OvFuzzScratchFile("ini", data, size);
  TKvIniFile ini(path);
  OV_FUZZ_CHECK(ini.Loaded());

  for (const std::string& section : ini.ReadSections()) {
    OV_FUZZ_CHECK(ini.SectionExists(section));
    for (const std::string& key : ini.ReadSection(section)) {
      OV_FUZZ_CHECK(ini.ValueExists(section, key));
      OV_FUZZ_CHECK(Characters(ini.ReadString(section, key, "")) <= TKvIniFile::kMaxValueLength);
      ini.ReadInteger(section, key, 0);
      ini.ReadFloat(section, key, 0.0);
      ini.ReadBool(section, key, false);
    }
  }

  // Reading the written text gives the same text.
  const std::string text = ini.Text();
  const std::string again =
      OvFuzzScratchFile("ini", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  TKvIniFile second(again);
  OV_FUZZ_CHECK(second.Loaded());
  OV_FUZZ_CHECK(second.Text() == text);

  // A value written survives a save and a reload, whatever else the file holds.
  const std::string value = "v=" + std::to_string(size) + " ;[x]";
  OV_FUZZ_CHECK(second.WriteString("Fuzz\\Section(0)", "FuzzKey", value));
  OV_FUZZ_CHECK(second.Save());
  TKvIniFile third(again);
  OV_FUZZ_CHECK(third.Loaded());
  OV_FUZZ_CHECK(third.ReadString("Fuzz\\Section(0)", "FuzzKey", "") == value);
  std::remove(path.c_str());
  return 0;
}

// Writes the seed corpora of the fuzz targets from real material: the virtual beacon's output
// for a stretch of busy stepped traffic, the captures in tests/data, and settings and INI files
// as the program writes them. Run from the repository root:
//   ov_fuzz_make_corpus fuzz/corpus tests/data
// Existing seeds named "seed_*" are replaced; inputs kept from crashes ("crash_*") stay.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SimTraffic.h"
#include "messages/OvCmdSettings.h"
#include "util/KvHex.h"
#include "util/KvIniFile.h"

namespace fs = std::filesystem;

namespace {

class TCorpus {
 public:
  TCorpus(const fs::path& root, const std::string& target) : fDir(root / target) {
    fs::create_directories(fDir);
    for (const auto& entry : fs::directory_iterator(fDir))
      if (entry.path().filename().string().rfind("seed_", 0) == 0) fs::remove(entry.path());
  }
  void Add(const std::string& data) {
    if (!fSeen.insert(data).second) return;
    std::ofstream(fDir / ("seed_" + std::to_string(fSeen.size())), std::ios::binary) << data;
  }

 private:
  fs::path fDir;
  std::set<std::string> fSeen;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The "$" lines of a stream, without their CR LF.
std::vector<std::string> Lines(const std::string& stream) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while ((pos = stream.find('$', pos)) != std::string::npos) {
    const size_t end = stream.find_first_of("\r\n$", pos + 1);
    lines.push_back(stream.substr(pos, end == std::string::npos ? end : end - pos));
    pos = end == std::string::npos ? stream.size() : end;
  }
  return lines;
}

// The bytes of a hexadecimal line without the "$" and the CRC; empty when it is not one.
std::string LineBytes(const std::string& line) {
  std::string bytes;
  for (size_t i = 1; i + 1 < line.size(); i += 2) {
    uint8_t hi = 0, lo = 0;
    if (!HexDigitValue(line[i], hi) || !HexDigitValue(line[i + 1], lo)) return std::string();
    bytes += static_cast<char>((hi << 4) | lo);
  }
  return bytes.size() > 2 ? bytes.substr(0, bytes.size() - 2) : std::string();
}

std::string SettingsFile(const TOvCmdSettings& settings, const fs::path& scratch) {
  fs::remove(scratch);
  TKvIniFile ini(scratch.string());
  settings.ToIniFile(ini);
  return ini.Text();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const fs::path root = argv[1], data = argv[2];
  const fs::path scratch = fs::temp_directory_path() / "ov_make_corpus.ini";

  TSimTraffic traffic(TSimTraffic::Busy(3));
  const std::string stream = traffic.Run(10 * 60 * 1000);
  std::vector<std::string> captures;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().extension() == ".txt") captures.push_back(ReadFile(entry.path()));

  // Line assembler: stretches of the stream and the captures, whole and in chunks.
  TCorpus assembler(root, "line_assembler");
  const std::vector<std::string> splits = {std::string(1, '\0'), std::string("\x01\x01", 2),
                                           std::string("\x03\x07\x40\x00", 4),
                                           std::string("\x02\xFF\x11", 3)};
  for (size_t i = 0; i < 24; ++i) {
    const size_t len = 1024u << (i % 4);
    const std::string part = stream.substr((i * 7919u * 13u) % (stream.size() - len), len);
    assembler.Add(splits[i % splits.size()] + part);
  }
  for (const std::string& capture : captures)
    for (const std::string& split : splits) assembler.Add(split + capture);

  // Message decoder: up to three lines of every identifier, the longest among them.
  TCorpus decoder(root, "msg_decoder");
  std::map<uint8_t, std::vector<std::string>> byCid;
  std::vector<std::string> all = Lines(stream);
  for (const std::string& capture : captures)
    for (const std::string& line : Lines(capture)) all.push_back(line);
  for (const std::string& line : all) {
    const std::string bytes = LineBytes(line);
    if (bytes.empty()) continue;
    auto& kept = byCid[static_cast<uint8_t>(bytes[0])];
    if (kept.size() < 3)
      kept.push_back(bytes);
    else if (bytes.size() > kept[2].size())
      kept[2] = bytes;
  }
  for (const auto& [cid, kept] : byCid)
    for (const std::string& bytes : kept) decoder.Add(bytes);

  // Settings files: the factory record, the beacon's working one, and hand-edited forms.
  TCorpus settings(root, "settings_file");
  const std::string factory = SettingsFile(TOvCmdSettings(), scratch);
  const std::string working = SettingsFile(traffic.Sim.Settings(), scratch);
  settings.Add(factory);
  settings.Add(working);
  settings.Add(std::string());
  settings.Add(
      "[BeaconSettings]\r\nXcvrBeaconId=0x0F\r\nEnvVos=1500,5\r\nEnvSalinity=abc\r\n"
      "ComNetIpAddr=192.168.1.300\r\nComNetMacAddr=00-11-22-33-44\r\n");
  settings.Add(
      "\xEF\xBB\xBF[beaconsettings]\nstatusmode=-1\nXcvrRangeTmo=70000\n"
      "AhrsOffsetYaw=1e400\nEnvPressureOffset=nan\n");

  // INI reader: the settings files and an application file with window sections, comments,
  // duplicates and odd lines.
  TCorpus ini(root, "ini_reader");
  ini.Add(factory);
  ini.Add(working);
  ini.Add(
      "; comment\r\n[Application]\r\nAutoReconnect=1\r\n\r\n[Application\\Window(0)]\r\n"
      "Left=10\r\nTop = 20 \r\nleft=30\r\n[Application\\Window(0)]\r\nWidth=0x200\r\n"
      "no equals sign\r\n=empty key\r\n[unterminated\r\n#hash=comment\r\nKey=[x]=y\r\n");
  ini.Add("\xEF\xBB\xBF[A]\rk=v\r[B]\nk=" + std::string(3000, 'x') +
          "\n[C]\r\nk=\xC3\xA9\xE2\x82\xAC\n");

  // The virtual beacon's commands: runs of up to four of the rotation's commands, each as its
  // length and bytes.
  TCorpus commands(root, "sim_commands");
  for (size_t i = 0; i + 4 <= traffic.SentLines.size() && i < 4 * 40; i += 4) {
    std::string seed;
    for (size_t k = 0; k < 1 + i / 4 % 4; ++k) {
      const std::string bytes =
          LineBytes(traffic.SentLines[i + k].substr(0, traffic.SentLines[i + k].find('\r')));
      seed += static_cast<char>(bytes.size());
      seed += bytes;
    }
    commands.Add(seed);
  }
  fs::remove(scratch);
  return 0;
}

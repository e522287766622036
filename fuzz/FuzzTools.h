#pragma once
// Helpers shared by the fuzz targets: a check that aborts (so libFuzzer and the replay
// program both record a crash), a received line with a valid CRC, and a scratch file per
// process for the readers that take a file name.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "util/KvCrc.h"
#include "util/KvHex.h"

#define OV_FUZZ_CHECK(cond)                                                         \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

// "$", the bytes and their CRC (low byte first) in hexadecimal, CR LF: a line that passes
// the receiver's framing and CRC checks, so the fields behind them get exercised.
inline std::string OvFuzzLine(const std::vector<uint8_t>& bytes) {
  const auto crc =
      static_cast<uint16_t>(TKvCrc::CalcBuffer(bytes.data(), bytes.size(), KV_CRC16_POLY));
  std::string line = "$";
  auto put = [&line](unsigned b) {
    line += HexDigitChar(b >> 4);
    line += HexDigitChar(b & 0x0Fu);
  };
  for (uint8_t b : bytes) put(b);
  put(crc & 0xFFu);
  put(crc >> 8);
  line += "\r\n";
  return line;
}

// A file of this process for `tag`, in $TMPDIR (or /tmp), holding `data`.
inline std::string OvFuzzScratchFile(const char* tag, const uint8_t* data, size_t size) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/ov_fuzz_" +
                     tag + "_" + std::to_string(getpid());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  OV_FUZZ_CHECK(out.good());
  return path;
}

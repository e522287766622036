// Fuzz target: the NMEA 0183 sentence check and split (TOvNmea::Parse) and the navigation
// decoder (GGA, RMC, HDT, THS).
//
// Input: text, taken line by line. A line that passes the check must come back identical
// when its body is finished again (up to the case of the checksum's digits); a decoded
// position must lie on the globe and within a day, and must survive formatting as GGA and
// decoding again; a decoded heading must lie in [0, 360).

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzTools.h"
#include "nav/OvNmea.h"
#include "nav/OvNmeaFormat.h"
#include "nav/OvNmeaNav.h"

namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
}

void CheckLine(const std::string& line) {
  TOvNmeaSentence sentence;
  std::string error;
  if (!TOvNmea::Parse(line, sentence, error)) {
    OV_FUZZ_CHECK(!error.empty());
    return;
  }
  std::string core = line;
  while (!core.empty() && (core.back() == '\r' || core.back() == '\n')) core.pop_back();
  OV_FUZZ_CHECK(core.size() >= 4 && core.size() <= TOvNmea::kMaxLength);
  const std::string body = core.substr(1, core.size() - 4);
  const std::string expected =
      "$" + body + "*" + Upper(core[core.size() - 2]) + Upper(core[core.size() - 1]) + "\r\n";
  OV_FUZZ_CHECK(TOvNmea::Finish(body) == expected);

  TOvNmeaNav nav;
  if (!TOvNmeaNavDecoder::Decode(sentence, nav, error)) {
    OV_FUZZ_CHECK(nav.Kind == EOvNmeaNavKind::None);
    return;
  }
  if (nav.Kind == EOvNmeaNavKind::Heading) {
    OV_FUZZ_CHECK(nav.Heading >= 0 && nav.Heading < 360);
  }
  if (nav.Kind != EOvNmeaNavKind::Position) return;
  const TOvNavGnss& p = nav.Position;
  OV_FUZZ_CHECK(std::fabs(p.Latitude) <= 90 && std::fabs(p.Longitude) <= 180);
  OV_FUZZ_CHECK(p.TimeOfDay >= 0 && p.TimeOfDay < 86401);
  OV_FUZZ_CHECK(p.Quality >= 1 && p.Quality <= 9);
  TOvNmeaNav back;
  OV_FUZZ_CHECK(TOvNmeaNavDecoder::DecodeLine(TOvNmeaFormat::Gga(p), back, error));
  OV_FUZZ_CHECK(back.Kind == EOvNmeaNavKind::Position);
  OV_FUZZ_CHECK(std::fabs(back.Position.Latitude - p.Latitude) < 1e-7);
  OV_FUZZ_CHECK(std::fabs(back.Position.Longitude - p.Longitude) < 1e-7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    CheckLine(input.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}

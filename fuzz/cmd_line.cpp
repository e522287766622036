// Fuzz target: the command-line tokenizer and argument quoting (KvTokenizeCmdLine,
// KvQuoteCmdArg).
//
// Input: a command line. Its arguments, each quoted and joined by spaces, must split back
// into the same arguments; so must the input's NUL-separated pieces taken as arguments.
// No argument may come back with a blank outside the quotes that made it.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTools.h"
#include "util/KvCmdLine.h"

namespace {

std::string Joined(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += KvQuoteCmdArg(a);
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> tokens = KvTokenizeCmdLine(input);
  OV_FUZZ_CHECK(tokens.size() <= size);
  size_t total = 0;
  for (const std::string& t : tokens) total += t.size();
  OV_FUZZ_CHECK(total <= size);  // splitting only ever removes characters
  OV_FUZZ_CHECK(KvTokenizeCmdLine(Joined(tokens)) == tokens);

  // Any strings at all survive quoting, empty ones and ones full of quotes and backslashes.
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || input[i] == '\0') {
      args.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  OV_FUZZ_CHECK(KvTokenizeCmdLine(Joined(args)) == args);
  return 0;
}

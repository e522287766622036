#pragma once
// Command lines as one string: splitting into arguments and quoting an argument so that it
// splits back unchanged. Works on UTF-8 bytes; only ASCII characters have a meaning, so
// multi-byte characters pass through whole.
//
// Splitting: arguments are separated by characters with codes of 32 or less; double quotes
// group blanks into an argument and are removed; a run of backslashes before a quote gives half
// as many backslashes, and an odd run makes the quote literal; backslashes elsewhere are kept.

#include <string>
#include <vector>

std::vector<std::string> KvTokenizeCmdLine(const std::string& cmdLine);

// `arg` as written on a command line: unchanged when it is not empty and holds no blank or
// quote, otherwise in quotes with the backslashes before a quote doubled.
std::string KvQuoteCmdArg(const std::string& arg);

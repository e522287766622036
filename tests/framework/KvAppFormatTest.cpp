/*
 * Checks that KvAppFormat fills printf-style conversions from a list of mixed values. It converts
 * strings and numbers as each conversion asks, so %u with -1 gives 4294967295. It leaves missing
 * arguments empty or zero and ignores extra ones. It copies unknown conversions and a trailing %
 * through unchanged.
 */
#include "framework/KvAppFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(KvAppFormat, Conversions) {
  const struct {
    QString result;
    const char* expect;
  } cases[] = {
      {KvAppFormat("0x%0.4X", {257}), "0x0101"},
      {KvAppFormat("0x%0.4X", {0xABCDE}), "0xABCDE"},
      {KvAppFormat("%0.4X", {std::uint16_t{0xFFFF}}), "FFFF"},
      {KvAppFormat("%u handlers", {3}), "3 handlers"},
      {KvAppFormat("%d", {-5}), "-5"},
      {KvAppFormat("%u", {-1}), "4294967295"},
      {KvAppFormat("\"%s\" and %s", {QString("Ünï"), "std"}), "\"Ünï\" and std"},
      {KvAppFormat("%s", {42}), "42"},
      {KvAppFormat("%d", {QString("17")}), "17"},
      {KvAppFormat("%0.*f", {2, 3.14159}), "3.14"},
      {KvAppFormat("%5d|%-3s|", {7, "a"}), "    7|a  |"},
      {KvAppFormat("100%% %s", {"done"}), "100% done"},
      {KvAppFormat("missing %s and %d", {}), "missing  and 0"},
      {KvAppFormat("extra", {1, 2}), "extra"},
      {KvAppFormat("odd %q and end %", {1}), "odd %q and end %"},
  };
  // The expected texts are UTF-8 literals, so they are decoded before comparing with the QString
  // results.
  for (const auto& c : cases) EXPECT_EQ(c.result, QString::fromUtf8(c.expect));
}

}  // namespace

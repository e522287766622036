#pragma once
// Shared checks for received message classes: decoding a line built from bytes, and the
// length rules every class keeps (complete message valid, one byte short fails at its last
// field, extra bytes ignored).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/OvCmdMsg.h"
#include "support/TestLines.h"

constexpr const char* OV_TEST_ERROR_SUFFIX = " = An error occured reading this value.";

inline bool OvTestEndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Decodes `bytes` (CRC appended) into a new message of class T.
template <class T>
std::unique_ptr<T> OvTestDecode(const TOvTestBytes& bytes, TOvCmdMsgRxDecode expected) {
  auto msg = std::make_unique<T>();
  EXPECT_EQ(expected, msg->DecodeStr(OvTestLine(bytes))) << OvTestLine(bytes);
  EXPECT_EQ(expected == cdec_OK, msg->DecodeValid());
  return msg;
}

// The complete message decodes validly with `fieldCount` field lines (command identifier
// included), none of them an error; one byte less fails at the last field only and the
// message is not valid; three extra bytes are ignored.
inline void OvTestLengthRules(TOvCmdMsgRxClass cls, const TOvTestBytes& full, size_t fieldCount,
                              const std::string& lastField) {
  SCOPED_TRACE(lastField);
  auto msg = cls();
  ASSERT_EQ(cdec_OK, msg->DecodeStr(OvTestLine(full)));
  EXPECT_TRUE(msg->DecodeValid());
  ASSERT_EQ(fieldCount, msg->GetFields().size());
  for (const std::string& line : msg->GetFields()) {
    EXPECT_FALSE(OvTestEndsWith(line, OV_TEST_ERROR_SUFFIX)) << line;
  }
  EXPECT_EQ(0u, msg->GetFields().back().rfind(lastField + " = ", 0)) << msg->GetFields().back();

  auto shortMsg = cls();
  ASSERT_EQ(cdec_BAD_LEN_UNDER, shortMsg->DecodeStr(OvTestLine(full.Head(full.Size() - 1))));
  EXPECT_FALSE(shortMsg->DecodeValid());
  ASSERT_EQ(fieldCount, shortMsg->GetFields().size());
  EXPECT_EQ(lastField + OV_TEST_ERROR_SUFFIX, shortMsg->GetFields().back());
  for (size_t i = 0; i + 1 < fieldCount; ++i) {
    EXPECT_FALSE(OvTestEndsWith(shortMsg->GetFields()[i], OV_TEST_ERROR_SUFFIX))
        << shortMsg->GetFields()[i];
  }

  TOvTestBytes longer = full;
  longer.U8(0xAB).U8(0xCD).U8(0xEF);
  auto longMsg = cls();
  EXPECT_EQ(cdec_OK, longMsg->DecodeStr(OvTestLine(longer)));
  EXPECT_EQ(msg->GetFields(), longMsg->GetFields());
}

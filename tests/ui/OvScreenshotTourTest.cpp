/*
 * Checks that screenshot file names join a two-digit position to the caption in lower case, with
 * each run of other characters becoming one hyphen and runs at either end dropped.
 */
#include "ui/OvScreenshotTour.h"

#include <gtest/gtest.h>

namespace {

TEST(OvScreenshotTourTest, PictureNamesArePositionAndCaptionInLowerCaseWords) {
  const struct {
    int Position;
    const char* Caption;
    const char* Name;
  } cases[] = {
      {1, "Journal", "01-journal.png"},
      {8, "Data (DAT Protocol)", "08-data-dat-protocol.png"},
      {4, "Settings Transceiver", "04-settings-transceiver.png"},
      {12, "  Usbl & Fix!  ", "12-usbl-fix.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOvScreenshotTour::FileName(c.Position, c.Caption), c.Name) << c.Caption;
}

}  // namespace

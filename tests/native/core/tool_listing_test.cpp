/*
 * Pins the text of a listing line and the reading of its sector count. Each table row is formatted
 * and compared with a literal line, then that literal is parsed and has to give the same count.
 * Lines of another shape have to give no count at all.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tool_interface.h"

TEST(ToolListing, LinesFollowTheToolsFormat) {
  struct Case {
    int disk;
    std::uint64_t sectors;
    bool bootLayout;
    const char* line;
  };
  const Case cases[] = {
      {0, 2048, false, "(hd0): 2048 (1m)"},
      {1, 3071, false, "(hd1): 3071 (1m)"},        // 1.4995 MiB rounds down
      {1, 3072, true, "(hd1): 3072 (2m) *"},       // 1.5 MiB rounds up
      {2, 2095104, false, "(hd2): 2095104 (1023m)"},
      {3, 2096127, false, "(hd3): 2096127 (1023m)"},
      {4, 2096128, false, "(hd4): 2096128 (1g)"},  // rounds to 1024 MiB: shown in gibibytes
      {12, 3145728, true, "(hd12): 3145728 (2g) *"},
      {5, 0, false, "(hd5): 0 (0m)"},
      // Past 32 bits the count is still printed in full: a 2 TiB disk.
      {7, 4294967296ull, true, "(hd7): 4294967296 (2048g) *"},
      {8, 4294967295ull, false, "(hd8): 4294967295 (2048g)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fbinst::FormatListingLine(c.disk, c.sectors, c.bootLayout), c.line);
    // The literal is parsed, not the formatter's result, so two matching mistakes cannot cancel
    // out.
    EXPECT_EQ(fbinst::ListedSectors(c.line), c.sectors) << c.line << ": read back";
  }
}

// The near misses differ in one detail, such as a second blank or a letter among the digits; the
// last count exceeds 64 bits.
TEST(ToolListing, ASizeIsReadFromListingLinesOnly) {
  for (const char* line : {"", "(hd1): (1m)", "(hd1):  2048 (1m)", "(hd1): 2048", "(hd1): 20x8 (1m)",
                           "H:(USB可移动存储设备)", "需要管理员权限", "(hd1): 99999999999999999999 (1m)"})
    EXPECT_EQ(fbinst::ListedSectors(line), std::nullopt) << line;
}

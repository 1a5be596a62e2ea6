/*
 * Pins the CRC-32 to known check values and shows that a buffer fed in two pieces gives the same
 * result as one call.
 */
#include <gtest/gtest.h>

#include <string>

#include "fbinst/crc32.h"

TEST(Crc32, KnownValuesAndAnySplitIntoPieces) {
  EXPECT_EQ(fbinst::Crc32Of("", 0), 0u);
  EXPECT_EQ(fbinst::Crc32Of("123456789", 9), 0xCBF43926u);  // the standard check value
  EXPECT_EQ(fbinst::Crc32Of("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
  std::string text;
  // Since 31 is odd, i * 31 + 7 modulo 256 runs through all 256 byte values.
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 31 + 7);
  const std::uint32_t whole = fbinst::Crc32Of(text.data(), text.size());
  for (const std::size_t split : {1u, 3u, 7u, 8u, 9u, 500u, 999u}) {
    fbinst::Crc32 pieces;
    pieces.Add(text.data(), split);
    pieces.Add(text.data() + split, text.size() - split);
    EXPECT_EQ(pieces.Value(), whole) << split;
  }
}

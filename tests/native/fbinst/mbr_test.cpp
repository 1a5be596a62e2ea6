// The partition entry's CHS fields in both geometries and the MBR's fixed
// places.

#include <gtest/gtest.h>

#include "fbinst/mbr.h"

using fbinst::EncodeChs;

TEST(Chs, TriplesInBothGeometriesAndPastCylinder1023) {
  struct Case {
    std::uint64_t lba;
    fbinst::Geometry geometry;
    std::array<unsigned char, 3> chs;
  };
  // The bytes are the head, the sector with bits 8 and 9 of the cylinder on top, and the low eight
  // bits of the cylinder. Sectors count from 1, heads and cylinders from 0. So cylinder 256 gives
  // 0x41, which is 0x40 for bit 8 plus sector 1. Past cylinder 1023 the triple stays at the
  // highest one the geometry allows, such as 63 | 0xC0 = 0xFF.
  const Case cases[] = {
      {0, fbinst::kHardDiskGeometry, {0, 1, 0}},
      {62, fbinst::kHardDiskGeometry, {0, 63, 0}},
      {63, fbinst::kHardDiskGeometry, {1, 1, 0}},
      {16065, fbinst::kHardDiskGeometry, {0, 1, 1}},          // one cylinder of 255 x 63
      {233472, fbinst::kHardDiskGeometry, {135, 58, 14}},     // 14 * 16065 + 135 * 63 + 57
      {256 * 16065, fbinst::kHardDiskGeometry, {0, 0x41, 0}},  // cylinder 256: bit 8 on top
      {1024ull * 16065 - 1, fbinst::kHardDiskGeometry, {254, 0xFF, 0xFF}},
      {1024ull * 16065, fbinst::kHardDiskGeometry, {254, 0xFF, 0xFF}},  // past 1023
      {2048, fbinst::kZipGeometry, {0, 1, 1}},                 // 1 MiB: a cylinder of 64 x 32
      {233472, fbinst::kZipGeometry, {0, 1, 114}},
      {2047, fbinst::kZipGeometry, {63, 32, 0}},
      {1024ull * 2048, fbinst::kZipGeometry, {63, 0xE0, 0xFF}},  // 3F E0 FF
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeChs(c.lba, c.geometry), c.chs) << c.lba;
}

// Just three bytes of code are given, so the byte after them must be zero.
TEST(Mbr, HoldsTheCodeTheIdOneActiveFat32EntryAndTheSignature) {
  const unsigned char code[3] = {0xEB, 0x66, 0x90};
  const fbinst::Area partition{233472, 1863680};
  const fbinst::Sector mbr = fbinst::BuildMbr(code, sizeof code, 0x12345678, partition,
                                              fbinst::kZipGeometry);
  EXPECT_EQ(mbr[0], 0xEB);
  EXPECT_EQ(mbr[2], 0x90);
  EXPECT_EQ(mbr[3], 0);
  EXPECT_EQ(fbinst::DiskIdOf(mbr), 0x12345678u);
  EXPECT_EQ(mbr[0x1BC], 0);
  EXPECT_EQ(mbr[0x1BD], 0);
  // The start is cylinder 114, head 0, sector 1. The end is sector 233472 + 1863680 - 1 = 2097151,
  // the very last that cylinder 1023 can address. Then come start and size, low byte first:
  // 0x00039000 and 0x001C7000.
  const unsigned char entry[16] = {0x80, 0, 1, 114, 0x0C, 63, 0xE0, 0xFF,
                                   0x00, 0x90, 0x03, 0x00, 0x00, 0x70, 0x1C, 0x00};
  EXPECT_EQ(std::vector<unsigned char>(mbr.begin() + 0x1BE, mbr.begin() + 0x1CE),
            std::vector<unsigned char>(entry, entry + 16));
  EXPECT_EQ(std::vector<unsigned char>(mbr.begin() + 0x1CE, mbr.begin() + 0x1FE),
            std::vector<unsigned char>(48, 0))
      << "entries 2 to 4 are empty";
  EXPECT_TRUE(fbinst::HasBootSignature(mbr));
  const fbinst::PartitionEntry first = fbinst::FirstPartition(mbr);
  EXPECT_TRUE(first.active);
  EXPECT_EQ(first.lba, 233472u);
  EXPECT_EQ(first.sectors, 1863680u);
}

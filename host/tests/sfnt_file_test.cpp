/*
 * Builds a font file from three tables given out of order, then reads the header, the directory
 * and the padded table data back from the bytes.
 */
#include "notch/sfnt_file.hpp"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// Big-endian, as the format stores its numbers. at() throws on a file that is too short instead of
// reading past its end.
std::uint32_t read32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}

// The array of five is four letters plus the terminator, so a tag of another length does not
// compile.
constexpr std::uint32_t tag(const char (&t)[5]) {
  return (static_cast<std::uint32_t>(t[0]) << 24) | (static_cast<std::uint32_t>(t[1]) << 16) |
         (static_cast<std::uint32_t>(t[2]) << 8) | static_cast<std::uint32_t>(t[3]);
}

TEST(SfntFile, TablesSortedByTagEachFourByteAlignedWithItsChecksum) {
  const std::string file = sfnt_file(
      0x00010000,
      {{tag("name"), "abcde"}, {tag("cmap"), std::string("\x00\x00\x00\x01", 4)}, {tag("glyf"), "xy"}});
  EXPECT_EQ(read32(file, 0), 0x00010000u);
  EXPECT_EQ(read32(file, 4), 0x00030020u);  // 3 tables; search range 2 × 16
  EXPECT_EQ(read32(file, 8), 0x00010010u);  // entry selector 1; range shift 3 × 16 − 32
  // The directory ends at 12 + 3 × 16 = 60, where cmap starts. glyf follows at 64, and its two
  // bytes are padded to four, which puts name at 68. Checksums add up big-endian words including
  // the zero padding, so "xy" counts as 0x78790000.
  const struct {
    std::uint32_t tag;
    std::uint32_t checksum;
    std::uint32_t offset;
    std::uint32_t length;
  } expected[] = {
      {tag("cmap"), 1, 60, 4},
      {tag("glyf"), 0x78790000, 64, 2},
      {tag("name"), 0x61626364U + 0x65000000U, 68, 5},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::size_t entry = 12 + (16 * i);
    EXPECT_EQ(read32(file, entry), expected[i].tag);
    EXPECT_EQ(read32(file, entry + 4), expected[i].checksum);
    EXPECT_EQ(read32(file, entry + 8), expected[i].offset);
    EXPECT_EQ(read32(file, entry + 12), expected[i].length);
  }
  EXPECT_EQ(file.substr(64, 4), std::string("xy\0\0", 4));
  EXPECT_EQ(file.substr(68), std::string("abcde\0\0\0", 8));
}

}  // namespace
}  // namespace ombrel

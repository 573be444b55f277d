/*
 * Checks default_window_icon against the icon file named by QUORVANE_ICON_ICO: a 16 by 13 RGBA
 * image of 832 bytes, one buffer shared across calls, each pixel equal to the file's first image
 * once flipped and colour-swapped, and enough opaque pixels to hold real art.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "config/parts.hpp"

namespace quorvane {
namespace {

std::vector<std::uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes as a little-endian value; at() throws on a short file instead of reading past
// its end.
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b.at(at)} | std::uint32_t{b.at(at + 1)} << 8 | std::uint32_t{b.at(at + 2)} << 16 |
         std::uint32_t{b.at(at + 3)} << 24;
}

TEST(DefaultWindowIcon, Is16By13RgbaReferringToOneConstant) {
  const trellis::WindowIcon a = default_window_icon();
  const trellis::WindowIcon b = default_window_icon();
  EXPECT_EQ(a.width, 16U);
  EXPECT_EQ(a.height, 13U);
  ASSERT_EQ(a.rgba.size(), std::size_t{a.width} * a.height * 4);
  EXPECT_EQ(a.rgba.size(), 832U);
  EXPECT_EQ(a.rgba.data(), b.rgba.data());
}

// The window icon is the executable's first icon image with its rows put
// top-down and blue and red swapped back.
TEST(DefaultWindowIcon, EqualsTheFirstIconImageOfTheExecutable) {
  const std::vector<std::uint8_t> ico = read_file(QUORVANE_ICON_ICO);
  // The 6-byte header plus the first 16-byte directory entry, whose first two bytes give width and
  // height.
  ASSERT_GE(ico.size(), 6U + 16U);
  ASSERT_EQ(ico[6], 16);  // width
  ASSERT_EQ(ico[7], 13);  // height
  // Bytes 12 to 15 of that entry give the offset of the image data in the file.
  const std::size_t offset = u32_at(ico, 6 + 12);
  ASSERT_EQ(u32_at(ico, offset), 40U);
  const std::size_t pixels = offset + 40;
  ASSERT_GE(ico.size(), pixels + 832);

  const trellis::WindowIcon icon = default_window_icon();
  for (std::size_t y = 0; y < 13; ++y) {
    for (std::size_t x = 0; x < 16; ++x) {
      // Source rows run bottom-up: for x=3, y=0 the pixel sits at pixels + (12*16+3)*4, which is
      // pixels + 780.
      const std::size_t src = pixels + ((12 - y) * 16 + x) * 4;
      const std::size_t dst = (y * 16 + x) * 4;
      // The file stores each pixel as blue, green, red, alpha.
      ASSERT_EQ(icon.rgba[dst + 0], ico[src + 2]) << "red at " << x << "," << y;
      ASSERT_EQ(icon.rgba[dst + 1], ico[src + 1]) << "green at " << x << "," << y;
      ASSERT_EQ(icon.rgba[dst + 2], ico[src + 0]) << "blue at " << x << "," << y;
      ASSERT_EQ(icon.rgba[dst + 3], ico[src + 3]) << "alpha at " << x << "," << y;
    }
  }
}

TEST(DefaultWindowIcon, ArtIsNotBlank) {
  const trellis::WindowIcon icon = default_window_icon();
  std::size_t opaque = 0;
  // Starting at 3 and stepping by 4 visits only alpha bytes; more than 100 of the 208 pixels must
  // be fully opaque.
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4)
    if (icon.rgba[i] == 255) ++opaque;
  EXPECT_GT(opaque, 100U);
}

}  // namespace
}  // namespace quorvane

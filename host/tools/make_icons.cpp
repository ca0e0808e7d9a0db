// Writes the application's icons into an hicolor theme folder at build time:
//   make_icons OUT_DIR ICON_NAME
// gives OUT_DIR/<n>x<n>/apps/ICON_NAME.png for the usual sizes and OUT_DIR/scalable/apps/ICON_NAME.svg.
#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "icon/app_icon.hpp"

namespace {

// The length is written out and must change with the list: one that is too large would add a size
// of 0.
constexpr std::array<int, 7> kSizes{16, 24, 32, 48, 64, 128, 256};

// Cairo's ARGB32 holds each pixel in one native-endian 32-bit word with alpha in the top byte, so
// the RGBA bytes are packed by shifts instead of copied: 10,10,12,255 becomes 0xFF0A0A0C.
bool write_png(const ombrel::AppIcon& icon, const std::filesystem::path& file) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.size, icon.size);
  // Cairo needs a flush before its pixels are touched directly, and the mark_dirty call afterwards
  // to take note of the changes.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < icon.size; ++y) {
    // The stride counts bytes and may exceed four times the width, so the row is found on the byte
    // pointer before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(data + (static_cast<std::ptrdiff_t>(y) * stride));
    for (int x = 0; x < icon.size; ++x) {
      const std::size_t at = icon.offset(x, y);
      // Every pixel is opaque or fully transparent, so premultiplying changes nothing.
      row[x] = icon.rgba[at + 3] == 0 ? 0U
                                      : (0xFFU << 24) | (std::uint32_t{icon.rgba[at]} << 16) |
                                            (std::uint32_t{icon.rgba[at + 1]} << 8) | icon.rgba[at + 2];
    }
  }
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace

// Exits with 2 for wrong usage, 1 for a failed write or an exception, and 0 once all icons are
// written. The first failure ends the run and leaves earlier files in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR ICON_NAME\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  try {
    const ombrel::SpriteCells sprite = ombrel::companion_at_rest();
    for (const int size : kSizes) {
      const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      std::filesystem::create_directories(dir);
      if (!write_png(ombrel::app_icon(sprite, size), dir / (name + ".png"))) {
        std::fprintf(stderr, "make_icons: could not write the %d px icon\n", size);
        return 1;
      }
    }
    const auto dir = out / "scalable" / "apps";
    std::filesystem::create_directories(dir);
    std::ofstream svg(dir / (name + ".svg"));
    svg << ombrel::app_icon_svg(sprite);
    // By default an ofstream does not throw when opening or writing fails, but it keeps the error
    // state. Flushing pushes out the buffered text first, so this one test covers both.
    if (!svg.flush()) {
      std::fprintf(stderr, "make_icons: could not write the scalable icon\n");
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icons: %s\n", error.what());
    return 1;
  }
  return 0;
}

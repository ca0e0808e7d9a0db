/*
 * Turns the embedded countdown font into a font map and family name that Pango can lay text out
 * with. The asset is found by its name prefix, unpacked by FreeType into its separate tables,
 * rebuilt as a plain font file and written to disk. Fontconfig then reads the family name from
 * that file and registers it, and a new font map is created last. Each step needs the result of
 * the one before, so the first failure ends the chain and goes back to the caller as a
 * not_available error.
 */
#include "shell/notch/wing_font.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gio/gio.h>
#include <pango/pangocairo.h>

#include <string_view>
#include <vector>

#include "notch/sfnt_file.hpp"
#include "shell/runtime/asset_scheme.hpp"

namespace ombrel::shell {
namespace {

// The name the interface's build gives the countdown's font, before its hash.
constexpr std::string_view kFontPrefix = "mozilla-headline-latin-500-normal";

Error unavailable(std::string why) {
  return Error{ErrorKind::not_available, "the wings cannot be painted here: " + std::move(why)};
}

// The shaper reads no WOFF2: FreeType unpacks the embedded file, and its tables make a plain one.
Result<std::string> unpacked_font(const EmbeddedAsset& font) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return unavailable("FreeType did not start");
  gsize size = 0;
  const auto* data = static_cast<const FT_Byte*>(g_bytes_get_data(font.bytes.get(), &size));
  FT_Face face = nullptr;
  std::string file;
  if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) == 0) {
    // With no tag to fill, this call only reports how many tables there are; if it fails, count
    // stays 0 and the font is treated as unreadable.
    FT_ULong count = 0;
    FT_Sfnt_Table_Info(face, 0, nullptr, &count);
    std::vector<SfntTable> tables;
    bool whole = count > 0;
    for (FT_UInt i = 0; i < count && whole; ++i) {
      FT_ULong tag = 0;
      FT_ULong length = 0;
      whole = FT_Sfnt_Table_Info(face, i, &tag, &length) == 0;
      std::string bytes(length, '\0');
      // The length from the table's directory entry sizes the buffer and limits the read. One
      // table that fails clears `whole`, which ends the loop and leaves `file` empty.
      whole =
          whole && FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) == 0;
      tables.push_back(SfntTable{static_cast<std::uint32_t>(tag), std::move(bytes)});
    }
    // CFF outlines mark the file 'OTTO'.
    constexpr std::uint32_t kTrueType = 0x00010000;
    constexpr std::uint32_t kCff = 0x4f54544f;
    FT_ULong cff_length = 0;
    // A null buffer with length 0 only asks for the table's size, so success means the table
    // exists.
    const bool cff = FT_Load_Sfnt_Table(face, 0x43464620 /* 'CFF ' */, 0, nullptr, &cff_length) == 0;
    if (whole) file = sfnt_file(cff ? kCff : kTrueType, std::move(tables));
    FT_Done_Face(face);
  }
  // FreeType reads the asset's memory in place, so `font` has to keep its bytes until the face and
  // library are closed.
  FT_Done_FreeType(library);
  if (file.empty()) return unavailable("the countdown's font could not be read");
  return file;
}

// Fontconfig reads fonts from files: the font is written where this user's session keeps its runtime
// files, replaced whole so a second instance never reads half of it.
Result<std::string> write_font_file(const EmbeddedAsset& font) {
  const auto unpacked = unpacked_font(font);
  if (!unpacked) return unpacked.error();
  const std::string folder = std::string(g_get_user_runtime_dir()) + "/ombrel";
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return unavailable("no folder for the font file");
  // Only the last extension is swapped: "a.b.woff2" becomes "a.b.ttf".
  const std::string path = folder + "/" + font.name.substr(0, font.name.rfind('.')) + ".ttf";
  GError* error = nullptr;
  if (!g_file_set_contents(path.c_str(), unpacked->data(), static_cast<gssize>(unpacked->size()), &error)) {
    std::string why = error != nullptr ? error->message : "the font file could not be written";
    g_clear_error(&error);
    return unavailable(std::move(why));
  }
  return path;
}

Result<std::string> family_of(const std::string& path) {
  int count = 0;
  FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
  if (pattern == nullptr) return unavailable("the font file is not a font");
  FcChar8* family = nullptr;
  std::string name;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch) {
    name = reinterpret_cast<const char*>(family);
  }
  // `family` points into the pattern, so the name is copied out before this frees it.
  FcPatternDestroy(pattern);
  if (name.empty()) return unavailable("the font names no family");
  return name;
}

}  // namespace

Result<WingFont> load_wing_font() {
  const EmbeddedAsset font = find_embedded_asset("/assets", kFontPrefix);
  if (!font.bytes) return unavailable("the countdown's font is not embedded");
  const auto path = write_font_file(font);
  if (!path) return path.error();
  const auto family = family_of(*path);
  if (!family) return family.error();
  // Fontconfig keeps the path rather than the bytes, so the file has to stay on disk while the
  // font is in use.
  if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path->c_str())) == FcFalse) {
    return unavailable("fontconfig refused the font file");
  }
  // A map made after the file was added sees it.
  WingFont loaded{platform::GObjectPtr<PangoFontMap>(pango_cairo_font_map_new()), *family};
  return loaded;
}

}  // namespace ombrel::shell

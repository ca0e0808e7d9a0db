#include "shell/notch/wing_font.hpp"

#include <fontconfig/fontconfig.h>
#include <gio/gio.h>
#include <pango/pangocairo.h>

#include <string_view>

#include "shell/runtime/asset_scheme.hpp"

namespace ombrel::shell {
namespace {

// The name the interface's build gives the countdown's font, before its hash.
constexpr std::string_view kFontPrefix = "mozilla-headline-latin-500-normal";

Error unavailable(std::string why) {
  return Error{ErrorKind::not_available, "the wings cannot be painted here: " + std::move(why)};
}

// Fontconfig reads fonts from files: the embedded one is written where this user's session keeps
// its runtime files, replaced whole so a second instance never reads half of it.
Result<std::string> write_font_file(const EmbeddedAsset& font) {
  const std::string folder = std::string(g_get_user_runtime_dir()) + "/ombrel";
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return unavailable("no folder for the font file");
  const std::string path = folder + "/" + font.name;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(font.bytes.get(), &size));
  GError* error = nullptr;
  if (!g_file_set_contents(path.c_str(), data, static_cast<gssize>(size), &error)) {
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
  if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path->c_str())) == FcFalse) {
    return unavailable("fontconfig refused the font file");
  }
  // A map made after the file was added sees it.
  WingFont loaded{platform::GObjectPtr<PangoFontMap>(pango_cairo_font_map_new()), *family};
  return loaded;
}

}  // namespace ombrel::shell

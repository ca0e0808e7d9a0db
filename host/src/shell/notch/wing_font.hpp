#pragma once
// The countdown's typeface for the host's own drawing: the interface's embedded font file, registered with
// fontconfig for this process only, behind a font map of its own.

#include <pango/pango.h>

#include <string>

#include "core/result.hpp"
#include "platform/glib_handles.hpp"

namespace ombrel::shell {

struct WingFont {
  platform::GObjectPtr<PangoFontMap> map;
  std::string family;  // as the file names it
};

Result<WingFont> load_wing_font();

}  // namespace ombrel::shell

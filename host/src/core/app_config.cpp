#include "core/app_config.hpp"

// Kept out of the header so every user of the library sees the one value the library was built with.
#ifndef OMBREL_UPDATE_ENDPOINT
#define OMBREL_UPDATE_ENDPOINT ""
#endif
#ifndef OMBREL_UPDATE_PUBLIC_KEY
#define OMBREL_UPDATE_PUBLIC_KEY ""
#endif
#ifndef OMBREL_UPDATE_TARGET
#define OMBREL_UPDATE_TARGET "linux-unknown"
#endif

namespace ombrel {

#ifdef OMBREL_VERSION
static_assert(std::string_view{OMBREL_VERSION} == app_version, "the project version and app_version differ");
#endif

std::string_view update_endpoint() { return OMBREL_UPDATE_ENDPOINT; }
std::string_view update_public_key() { return OMBREL_UPDATE_PUBLIC_KEY; }
std::string_view update_target() { return OMBREL_UPDATE_TARGET; }

}  // namespace ombrel

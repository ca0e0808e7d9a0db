#include "app/app_config.hpp"

// Kept out of the header so every user of the library sees the one value the library was built with.
#ifndef OMBREL_UPDATE_HOST
#define OMBREL_UPDATE_HOST "updates.ombrel.invalid"
#endif

namespace ombrel {

std::string_view update_host() { return OMBREL_UPDATE_HOST; }

std::string update_endpoint() {
  std::string endpoint{"https://"};
  endpoint += update_host();
  endpoint += update_endpoint_path;
  return endpoint;
}

}  // namespace ombrel

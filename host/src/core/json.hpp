#pragma once

#include <nlohmann/json.hpp>

namespace ombrel {

// Ordered: replies keep the member order they are built in (the page reads the geometry object as given).
using Json = nlohmann::ordered_json;

}  // namespace ombrel

#pragma once

#include <string>
#include <utility>

#include "app/json.hpp"

namespace ombrel {

// What the shell sends back for one command.
struct Reply {
  enum class Kind { value, error, none };  // none: the command never replies (the process restarts)
  Kind kind;
  Json value;
  std::string error;

  static Reply of(Json v) { return Reply{Kind::value, std::move(v), {}}; }
  static Reply failure(std::string text) { return Reply{Kind::error, nullptr, std::move(text)}; }
  static Reply never() { return Reply{Kind::none, nullptr, {}}; }
};

}  // namespace ombrel

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/json.hpp"

namespace ombrel {

// Reads one command's JSON arguments by name. A failed read returns nullopt and leaves a text naming the
// command and the argument in error(); callers stop at the first failure so no handler sees partial input.
class ArgReader {
 public:
  ArgReader(std::string_view command, const Json& args) : command_{command}, args_{&args} {}

  // A JSON integer in [0, 4294967295]; floats (even 254.0), strings, booleans and null are refused.
  std::optional<std::uint32_t> unsigned32(std::string_view name);
  // A JSON string only.
  std::optional<std::string> text(std::string_view name);

  const std::string& error() const { return error_; }

 private:
  // nullptr when absent; an `args` that is not an object has no members at all.
  const Json* find(std::string_view name);
  void fail(std::string_view name, std::string_view problem);

  std::string_view command_;
  const Json* args_;
  std::string error_;
};

}  // namespace ombrel

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace ombrel {

// Reads one command's JSON arguments by name. Every refusal is an invalid_argument error whose text names the
// command and the argument: "invalid args for command NAME: ARG PROBLEM".
class ArgReader {
 public:
  ArgReader(std::string_view command, const Json& args) : command_{command}, args_{&args} {}

  // A JSON integer in [0, 4294967295]; floats (even 254.0), strings, booleans and null are refused.
  Result<std::uint32_t> unsigned32(std::string_view name) const;
  // A JSON number from 0 to 1.
  Result<double> fraction(std::string_view name) const;
  // A JSON string only.
  Result<std::string> text(std::string_view name) const;
  // nullptr when absent; an `args` that is not an object has no members at all.
  const Json* find(std::string_view name) const;

  // A refusal worded like the others, for rules beyond a member's type.
  Error invalid(std::string_view problem) const;
  std::string_view command() const { return command_; }

 private:
  std::string_view command_;
  const Json* args_;
};

}  // namespace ombrel

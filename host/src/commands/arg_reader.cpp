/*
 * Looks up a named member of a command's arguments and returns it only when its JSON type and
 * range fit. The typed readers share one lookup and one wording of refusals, so a missing member
 * and an unfit one differ only in the problem text. The arguments are borrowed, so they must
 * outlive the reader.
 */
#include "commands/arg_reader.hpp"

#include <limits>

namespace ombrel {

namespace {

constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();

}  // namespace

Result<std::uint32_t> ArgReader::unsigned32(std::string_view name) const {
  const Json* value = find(name);
  if (value == nullptr) return invalid(std::string{name} + " is missing");
  // The parser keeps non-negative integers as unsigned, but values built in code may be signed.
  if (value->is_number_unsigned()) {
    // Read at full width before the range check: 4294967296 is refused here, where a direct 32-bit
    // read would wrap it to 0.
    const auto n = value->get<std::uint64_t>();
    if (n <= u32_max) return static_cast<std::uint32_t>(n);
  } else if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    if (n >= 0 && static_cast<std::uint64_t>(n) <= u32_max) return static_cast<std::uint32_t>(n);
  }
  return invalid(std::string{name} + " must be an unsigned 32-bit integer");
}

Result<double> ArgReader::fraction(std::string_view name) const {
  const Json* value = find(name);
  if (value == nullptr) return invalid(std::string{name} + " is missing");
  if (value->is_number()) {
    const auto n = value->get<double>();
    // Integers 0 and 1 pass too; a NaN fails both comparisons and is refused.
    if (n >= 0 && n <= 1) return n;
  }
  return invalid(std::string{name} + " must be a number from 0 to 1");
}

Result<std::string> ArgReader::text(std::string_view name) const {
  const Json* value = find(name);
  if (value == nullptr) return invalid(std::string{name} + " is missing");
  if (value->is_string()) return value->get<std::string>();
  return invalid(std::string{name} + " must be a string");
}

const Json* ArgReader::find(std::string_view name) const {
  if (!args_->is_object()) return nullptr;
  const auto it = args_->find(std::string{name});
  // Points into the caller's JSON. A member that is present but null is still found, so the
  // readers refuse its type rather than call it missing.
  return it == args_->end() ? nullptr : &*it;
}

Error ArgReader::invalid(std::string_view problem) const {
  std::string text = "invalid args for command ";
  text += command_;
  text += ": ";
  text += problem;
  return Error{ErrorKind::invalid_argument, std::move(text)};
}

}  // namespace ombrel

/*
 * Reads typed command arguments, returning nullopt on failure and keeping the reason in the reader
 * itself. Both typed readers go through find, which records a missing member, and then record a
 * wrong type or range themselves. The error text is meaningful only after a read has failed.
 */
#include "commands/command_args.hpp"

#include <limits>

namespace ombrel {

namespace {

constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::optional<std::uint32_t> ArgReader::unsigned32(std::string_view name) {
  const Json* value = find(name);
  // find has already recorded "is missing"; calling fail here would overwrite that text.
  if (value == nullptr) return std::nullopt;
  // The parser keeps non-negative integers as unsigned, but values built in code may be signed.
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    if (n <= u32_max) return static_cast<std::uint32_t>(n);
  } else if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    // A signed 7 is accepted like an unsigned one, while -1 falls through to the refusal.
    if (n >= 0 && static_cast<std::uint64_t>(n) <= u32_max) return static_cast<std::uint32_t>(n);
  }
  fail(name, "must be an unsigned 32-bit integer");
  return std::nullopt;
}

std::optional<std::string> ArgReader::text(std::string_view name) {
  const Json* value = find(name);
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  fail(name, "must be a string");
  return std::nullopt;
}

const Json* ArgReader::find(std::string_view name) {
  if (args_->is_object()) {
    const auto it = args_->find(std::string{name});
    if (it != args_->end()) return &*it;
  }
  fail(name, "is missing");
  return nullptr;
}

void ArgReader::fail(std::string_view name, std::string_view problem) {
  // Assignment starts the text afresh, so a later failure replaces an earlier one; a successful
  // read does not clear it.
  error_ = "invalid args for command ";
  error_ += command_;
  error_ += ": ";
  error_ += name;
  error_ += ' ';
  error_ += problem;
}

}  // namespace ombrel

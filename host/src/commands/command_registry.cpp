#include "commands/command_registry.hpp"

#include <algorithm>
#include <stdexcept>

namespace ombrel {

void CommandRegistry::dispatch(std::string_view name, const Json& args, CommandCall call) const {
  const auto entry =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (entry == entries_.end()) {
    call.reply.reject(Error{ErrorKind::not_found, "unknown command: " + std::string{name}});
    return;
  }
  try {
    entry->run(ArgReader{entry->name, args}, call);
  } catch (const std::exception& error) {
    // A failure is never an answer of success: the page hears what went wrong (if nothing answered yet).
    call.reply.reject(Error{ErrorKind::platform, entry->name + " failed: " + error.what()});
  }
}

std::vector<CommandRegistry::Listing> CommandRegistry::list() const {
  std::vector<Listing> listing;
  for (const auto& entry : entries_) listing.push_back(Listing{entry.name, entry.audience});
  return listing;
}

void CommandRegistry::insert(std::string name, CommandAudience audience, Runner run) {
  // Two modules claiming one name would leave the second one unreachable.
  const bool taken =
      std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (taken) throw std::logic_error("command registered twice: " + name);
  entries_.push_back(Entry{std::move(name), audience, std::move(run)});
}

}  // namespace ombrel

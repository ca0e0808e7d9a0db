#pragma once
// The one table of the host's commands: each name with its argument decoding and its handler. Handlers reach
// the platform only through ports the shell implements, so every rule here runs in the unit tests.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/arg_reader.hpp"
#include "commands/reply.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace ombrel {

// One command as it arrives.
struct CommandCall {
  std::string window_label;  // the window whose page sent it
  Reply reply;
};

enum class CommandAudience {
  page,        // the interface sends it
  automation,  // only the end-to-end tests send it; registered only with --automation
};

// For commands that take no arguments (whatever the page sends is ignored).
struct NoArgs {};
inline Result<NoArgs> no_args(const ArgReader&) { return NoArgs{}; }

class CommandRegistry {
 public:
  struct Listing {
    std::string_view name;
    CommandAudience audience;
  };

  // `decode(const ArgReader&)` returns Result<Args>; `handle(Args, CommandCall&)` runs only when every
  // argument was read, so a bad argument changes nothing. Throws std::logic_error when `name` is taken.
  template <typename Decode, typename Handle>
  void add(std::string_view name, Decode decode, Handle handle,
           CommandAudience audience = CommandAudience::page) {
    auto run = [decode = std::move(decode), handle = std::move(handle)](const ArgReader& args,
                                                                        CommandCall& call) {
      auto decoded = decode(args);
      if (!decoded) {
        call.reply.reject(decoded.error());
        return;
      }
      handle(std::move(*decoded), call);
    };
    insert(std::string{name}, audience, std::move(run));
  }

  // Answers through `call.reply` in every case; a name nobody registered rejects with
  // "unknown command: NAME".
  void dispatch(std::string_view name, const Json& args, CommandCall call) const;

  std::vector<Listing> list() const;

 private:
  using Runner = std::function<void(const ArgReader&, CommandCall&)>;
  struct Entry {
    std::string name;
    CommandAudience audience;
    Runner run;
  };

  void insert(std::string name, CommandAudience audience, Runner run);

  std::vector<Entry> entries_;
};

}  // namespace ombrel

#pragma once
// Whether an assistive technology listens (assistive_status), so the page does its extra work for one
// only while one runs.

#include "commands/command_registry.hpp"
#include "core/json.hpp"

namespace ombrel {

struct AssistiveStatus {
  bool listening = false;      // the desktop's accessibility bus is on (org.a11y.Status IsEnabled)
  bool screen_reader = false;  // a screen reader runs (ScreenReaderEnabled)
  bool operator==(const AssistiveStatus&) const = default;
};

// {"listening": bool, "screenReader": bool}, as the command answers and "assistive:changed" carries it.
Json to_json(const AssistiveStatus& status);

class AssistivePort {
 public:
  virtual ~AssistivePort() = default;
  virtual AssistiveStatus assistive_status() = 0;
};

// `port` may be null (no session bus): the answer is then that nothing listens.
void add_accessibility_commands(CommandRegistry& registry, AssistivePort* port);

}  // namespace ombrel

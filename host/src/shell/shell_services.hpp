#pragma once
// The shell's own services that pages call directly (names beginning "shell:"), asked in the
// order they were registered.

#include <memory>
#include <string_view>
#include <vector>

#include "shell/shell_service.hpp"

namespace ombrel::shell {

inline constexpr std::string_view kServicePrefix = "shell:";

class ShellServices {
 public:
  void add(std::unique_ptr<ShellService> service) { services_.push_back(std::move(service)); }

  // Answers a "shell:" message; false when no service has that name.
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) {
    for (auto& service : services_) {
      if (service->handle(sender, message, reply)) return true;
    }
    return false;
  }

 private:
  std::vector<std::unique_ptr<ShellService>> services_;
};

}  // namespace ombrel::shell

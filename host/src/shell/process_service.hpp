/*
 * Holds the application by reference, so the application must outlive this service, which passes
 * the page's exit code to it.
 */
#pragma once
// Process control for pages: "shell:process.exit".

#include "shell/shell_service.hpp"

namespace ombrel::shell {

class ProcessService final : public ShellService {
 public:
  explicit ProcessService(ShellApplication& app) : app_(app) {}
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell

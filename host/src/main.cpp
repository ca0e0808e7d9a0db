// The host's entry: builds the shell, wires the program into it and runs the main loop.

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_config.hpp"
#include "app/launch_options.hpp"
#include "app/setup_app.hpp"
#include "app/shared_state.hpp"
#include "commands/dispatch_command.hpp"
#include "shell/automation_service.hpp"
#include "shell/notch_panel.hpp"
#include "shell/notification_service.hpp"
#include "shell/painted_area.hpp"
#include "shell/page_link_service.hpp"
#include "shell/process_control.hpp"
#include "shell/probe_window_service.hpp"
#include "shell/popup_menu_service.hpp"
#include "shell/process_service.hpp"
#include "shell/shell_application.hpp"
#include "shell/shell_command_host.hpp"
#include "shell/shell_services.hpp"
#include "shell/shell_startup_platform.hpp"
#include "shell/sql_service.hpp"

namespace ombrel {
namespace {

void answer(shell::MessageReply& reply, const Reply& result) {
  switch (result.kind) {
    case Reply::Kind::value:
      reply.resolve_json(result.value.dump(-1, ' ', false, Json::error_handler_t::replace));
      break;
    case Reply::Kind::error:
      reply.reject(result.error);
      break;
    case Reply::Kind::none:
      reply.abandon();
      break;
  }
}

// Focus changes can cost the panel its place above other windows and on every workspace: re-assert both.
void handle_window_event(shell::ShellApplication& app, shell::NotchPanel& panel, const shell::WebWindow& window,
                         shell::WindowEvent event) {
  const bool focus_change = event == shell::WindowEvent::focused || event == shell::WindowEvent::unfocused;
  constexpr WindowConfig main_window = main_window_config();
  if (!focus_change || window.label() != main_window.label) return;
  if (shell::WebWindow* main = app.find_window(main_window.label)) panel.apply_overlay_behaviors(*main);
}

shell::WindowSpec main_window_spec() {
  constexpr WindowConfig config = main_window_config();
  shell::WindowSpec spec;
  spec.title = std::string(config.title);
  spec.width = config.width;
  spec.height = config.height;
  spec.decorated = config.decorations;
  spec.transparent = config.transparent;
  spec.resizable = config.resizable;
  spec.skip_taskbar = config.skip_taskbar;
  spec.focus_on_map = config.focused;
  return spec;
}

int run(const LaunchOptions& options) {
  auto zone = std::make_shared<Zone>();
  auto tray = std::make_shared<SharedTrayState>();

  shell::ShellApplication app(shell::ShellOptions{.automation = options.automation,
                                                  .floor_page = options.floor_page,
                                                  .report_ready = options.report_ready});
  // The shell's services, in the order pages' messages are offered to them.
  shell::ShellServices services;
  services.add(std::make_unique<shell::SqlService>());
  services.add(std::make_unique<shell::PageLinkService>(app));
  services.add(std::make_unique<shell::NotificationService>());
  services.add(std::make_unique<shell::ProcessService>(app));
  services.add(std::make_unique<shell::PopupMenuService>());
  if (options.automation) services.add(std::make_unique<shell::AutomationService>(zone, tray));
  if (options.automation) services.add(std::make_unique<shell::ProbeWindowService>(app));
  shell::NotchPanel panel(app);
  std::optional<shell::PaintedArea> painted;  // before the command host, which points at it
  shell::ShellCommandHost command_host(app, panel);

  app.set_message_handler([&](shell::WebWindow& sender, shell::PageMessage message, shell::MessageReply reply) {
    if (message.command.starts_with(shell::kServicePrefix)) {
      if (!services.handle(sender, message, reply)) reply.reject("unknown command: " + message.command);
      return;
    }
    const Invocation invocation{message.command, std::move(message.args), sender.label()};
    const auto result = dispatch_command(invocation, command_host, CommandState{*zone, *tray});
    if (!result) {
      reply.reject("unknown command: " + invocation.name);
      return;
    }
    answer(reply, *result);
  });
  app.set_window_event_handler([&](shell::WebWindow& window, shell::WindowEvent event) {
    handle_window_event(app, panel, window, event);
  });

  constexpr WindowConfig config = main_window_config();
  shell::WebWindow& main_window =
      app.create_window(std::string(config.label), std::string(config.page), main_window_spec());
  if (!options.floor_page) command_host.follow_zone_with(painted.emplace(main_window, config.width, config.height));

  shell::ShellStartupPlatform platform(app, panel);
  return app.run([&] { return setup_app(platform, zone, tray); });
}

}  // namespace
}  // namespace ombrel

int main(int argc, char** argv) {
  ombrel::shell::remember_command_line(argc, argv);
  const auto parsed = ombrel::parse_launch_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "ombrel: %s\n%s\n", parsed.error.c_str(), ombrel::kLaunchUsage);
    return 2;
  }
  try {
    return ombrel::run(*parsed.options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ombrel: running the application failed: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "ombrel: running the application failed\n");
  }
  return 1;
}

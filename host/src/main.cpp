// The host's entry: builds the shell, wires the program's commands to it and runs the main loop.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch_options.hpp"
#include "app/remote_command.hpp"
#include "app/setup_app.hpp"
#include "app/tray_actions.hpp"
#include "app/update_config.hpp"
#include "commands/program_commands.hpp"
#include "core/app_config.hpp"
#include "core/config_paths.hpp"
#include "core/wire_events.hpp"
#include "notch/zone.hpp"
#include "shell/desktop/assistive_status_watch.hpp"
#include "shell/desktop/curl_https.hpp"
#include "shell/desktop/downloads_export.hpp"
#include "shell/desktop/frontmost_windows.hpp"
#include "shell/desktop/logind_power.hpp"
#include "shell/desktop/notification_service.hpp"
#include "shell/desktop/popup_menu_service.hpp"
#include "shell/desktop/single_instance.hpp"
#include "shell/desktop/wall_clock_watch.hpp"
#include "shell/desktop/xdg_autostart.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/notch/notch_placement.hpp"
#include "shell/notch/notch_port_adapter.hpp"
#include "shell/notch/notch_shape.hpp"
#include "shell/notch/painted_area.hpp"
#include "shell/notch/wing_layer.hpp"
#include "shell/runtime/automation_service.hpp"
#include "shell/runtime/main_thread.hpp"
#include "shell/runtime/main_thread_reply.hpp"
#include "shell/runtime/page_link_service.hpp"
#include "shell/runtime/page_zoom.hpp"
#include "shell/runtime/process_service.hpp"
#include "shell/runtime/secondary_windows.hpp"
#include "shell/runtime/shell_application.hpp"
#include "shell/sound/ambient_player.hpp"
#include "shell/startup/startup_port.hpp"
#include "shell/tray/status_item.hpp"
#include "storage/sql_service.hpp"
#include "tray/tray_state.hpp"
#include "update/install_in_place.hpp"

namespace ombrel {
namespace {

// Focus changes can cost the panel its place above other windows and on every workspace: re-assert both.
void handle_window_event(shell::ShellApplication& app, shell::NotchPanel& panel,
                         const shell::WebWindow& window, shell::WindowEvent event) {
  const bool focus_change = event == shell::WindowEvent::focused || event == shell::WindowEvent::unfocused;
  constexpr WindowConfig main_window = main_window_config();
  if (!focus_change || window.label() != main_window.label) return;
  if (shell::WebWindow* main = app.find_window(main_window.label)) panel.apply_overlay_behaviors(*main);
}

shell::WindowSpec main_window_spec() {
  constexpr WindowConfig config = main_window_config();
  shell::WindowSpec spec;
  spec.title = std::string(config.title);
  // The page's points at the desktop's zoom: a page zoomed for large text keeps its whole layout.
  spec.width = shell::to_gdk_pixels(config.width);
  spec.height = shell::to_gdk_pixels(config.height);
  spec.decorated = config.decorations;
  spec.transparent = config.transparent;
  spec.resizable = config.resizable;
  spec.skip_taskbar = config.skip_taskbar;
  spec.focus_on_map = config.focused;
  return spec;
}

}  // namespace

// How the main loop ended: the exit code, and whether the process is to be replaced by the installed
// executable once everything (queued writes included) has wound down.
struct Ending {
  int code = 0;
  bool restart = false;
};

namespace {

Ending run(const LaunchOptions& options, shell::SingleInstance& instance) {
  auto zone = std::make_shared<Zone>();
  auto tray = std::make_shared<SharedTrayState>();

  shell::ShellApplication app(shell::ShellOptions{.automation = options.automation,
                                                  .floor_page = options.floor_page,
                                                  .report_ready = options.report_ready});
  shell::NotchPanel panel;
  std::optional<shell::PaintedArea> painted;  // before the notch port, which points at both
  std::optional<shell::WingLayer> wings;
  std::optional<shell::NotchShape> shape;
  shell::NotchPortAdapter notch(app, panel);
  shell::PageLinkService page_link(app);
  shell::ProcessService process(app);
  shell::NotificationService notifications;  // before the database, which may report through it
  SqlService sql(app_config_dir(process_env()), [&notifications](const std::filesystem::path& kept_as) {
    notifications.post("Ombrel started a new database",
                       "The old one was damaged; it is kept as " + kept_as.filename().string() + ".", [] {});
  });
  shell::PopupMenuService popup_menus(app);
  shell::DownloadsExport exports;
  shell::SecondaryWindows secondary_windows(app);
  shell::FrontmostWindows frontmost;
  shell::XdgAutostart autostart;
  shell::StatusItem status_item;
  std::optional<shell::AutomationService> automation;
  if (options.automation) automation.emplace(app);
  shell::LogindPower power(app);
  const auto ambient = shell::AmbientPlayer::create();
  shell::AssistiveStatusWatch assistive([&app](const AssistiveStatus& status) {
    app.emit(std::string{wire_events::assistive_changed}, to_json(status));
  });

  // The status item's entries open windows through the commands, and the pages choose its update entries
  // through them: the registry is filled once both exist.
  CommandRegistry commands;
  TrayActions tray_actions(page_link, process, commands);
  commands = program_commands(ProgramPorts{.notch = notch,
                                           .page_link = page_link,
                                           .process = process,
                                           .sql = sql,
                                           .notifications = notifications,
                                           .popup_menus = popup_menus,
                                           .exports = exports,
                                           .windows = secondary_windows,
                                           .frontmost = frontmost,
                                           .autostart = autostart,
                                           .tray_item = status_item,
                                           .tray_entries = tray_actions,
                                           .automation = automation ? &*automation : nullptr,
                                           .power = &power.port(),
                                           .ambient = ambient ? &ambient->engine() : nullptr,
                                           .assistive = &assistive},
                              ProgramState{.zone = *zone, .tray = *tray});

  constexpr WindowConfig config = main_window_config();
  auto focus_for_composer = [&app, &panel, &config, &tray](std::string_view command) {
    std::string status;
    {
      const std::lock_guard lock(tray->mutex);
      status = tray->state.status;
    }
    if (!opens_composer(command, status)) return;
    if (shell::WebWindow* main = app.find_window(config.label)) panel.take_focus(*main);
  };

  status_item.on_entry([&tray_actions, &focus_for_composer](const std::string& id) {
    handle_tray_menu_event(tray_actions, id);
    focus_for_composer(id);
  });

  // Resolved now: once an update is installed, the running file is the replaced one.
  const auto executable = shell::installed_executable();
  // What a crashed or killed update left beside the executable.
  if (executable) sweep_staged_files(*executable);
  const UpdateSettings update_config = update_settings(process_env());
  shell::CurlHttps https(update_ca_file(process_env()));
  // A build without an updater (no endpoint or key) offers no check in the menu.
  {
    const std::lock_guard lock(tray->mutex);
    tray->state.has_updater = make_updater(update_config, https, executable).ok();
  }
  // Declared after every port it reaches, so its threads are joined before those go.
  UpdateTasks updates(
      UpdateCheckPorts{.get_updater = [&] { return make_updater(update_config, https, executable); },
                       .tray = *tray,
                       .tray_item = status_item,
                       .post_to_main = shell::post_to_main,
                       .page_link = page_link,
                       .notifications = notifications},
      update_waits(process_env()), [&https] { https.cancel(); });
  tray_actions.set_update_check([&updates] { updates.spawn_single_update_check(); });

  app.set_message_handler(
      [&](shell::WebWindow& sender, const shell::PageMessage& message, shell::MessageReply reply) {
        commands.dispatch(message.command, message.args,
                          CommandCall{sender.label(), shell::main_thread_reply(std::move(reply))});
      });
  app.set_window_event_handler([&](shell::WebWindow& window, shell::WindowEvent event) {
    handle_window_event(app, panel, window, event);
  });

  shell::WebWindow& main_window =
      app.create_window(std::string(config.label), std::string(config.page), main_window_spec());
  frontmost.on_change([&app] { app.emit(std::string{wire_events::frontmost_changed}, nullptr); });
  const shell::WallClockWatch clock_watch([&app] { app.emit(std::string{wire_events::clock_set}, nullptr); });
  if (!options.floor_page) {
    notch.follow_zone_with(painted.emplace(main_window, config.width, config.height));
    notch.shape_with(shape.emplace(main_window, config.width));
    // Near the end of a horizon the page is asked for the next one.
    notch.play_wings_with(
        wings.emplace(main_window, [&app] { app.emit(std::string{wire_events::wings_horizon}, nullptr); }));
  }
  const shell::NotchPlacement placement(main_window, zone, [&wings] {
    if (wings) wings->follow_notch();
  });
  notch.placed_by(placement);

  // Commands from other processes reach the page as the status item's do. The answer waits until the
  // page has handled the command and handed the writes it caused to the database's queue, which the
  // orderly exit finishes.
  instance.on_command([&app, &focus_for_composer](std::string_view command, std::function<void()> answer) {
    app.emit(std::string{wire_events::tray_command}, std::string{command});
    focus_for_composer(command);
    app.when_settled(main_window_config().label, std::move(answer));
  });
  struct Unhook {
    shell::SingleInstance& instance;
    ~Unhook() { instance.on_command(nullptr); }
  } unhook{instance};

  shell::ShellStartupPort platform(app, panel, status_item, &power, &updates,
                                   options.blind_hover_poll ? HoverPacing::blind_poll() : HoverPacing{},
                                   [&notch] { notch.pointer_arriving(); });
  const int code = app.run([&] { return setup_app(platform, zone, *tray); });
  return Ending{code, process.restart_requested()};
}

}  // namespace
}  // namespace ombrel

int main(int argc, char** argv) {
  ombrel::shell::remember_command_line(argc, argv);
  auto options = ombrel::parse_launch_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::fprintf(stderr, "ombrel: %s\n%s\n", options.error().text.c_str(), ombrel::kLaunchUsage);
    return 2;
  }
  ombrel::read_launch_environment(*options, ombrel::process_env());
  if (options->command) {
    const auto sent = ombrel::shell::send_remote_command(*options->command);
    if (sent) return 0;
    std::fprintf(stderr, "ombrel: %s\n", sent.error().text.c_str());
    return 1;
  }
  try {
    ombrel::Ending ending;
    {
      // One instance per session; the benchmark's bare page is not the program and stays out of it. The
      // name is let go before a restart, so the new executable can take it.
      ombrel::shell::SingleInstance instance;
      if (!options->floor_page) {
        const auto role = instance.claim();
        if (!role) {
          std::fprintf(stderr, "ombrel: %s\n", role.error().text.c_str());
          return 1;
        }
        if (*role == ombrel::shell::InstanceRole::handed_over) return 0;
      }
      ending = ombrel::run(*options, instance);
    }
    if (!ending.restart) return ending.code;
    ombrel::shell::restart_process();
    std::fprintf(stderr, "ombrel: restarting the application failed\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ombrel: running the application failed: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "ombrel: running the application failed\n");
  }
  return 1;
}

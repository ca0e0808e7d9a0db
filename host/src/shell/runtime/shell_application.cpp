#include "shell/runtime/shell_application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/app_config.hpp"
#include "core/json_surrogates.hpp"
#include "core/wire_events.hpp"
#include "platform/quiet_log.hpp"
#include "shell/runtime/app_icon_pixbuf.hpp"
#include "shell/runtime/asset_scheme.hpp"
#include "shell/runtime/frugal_web_processes.hpp"
#include "shell/runtime/main_thread.hpp"
#include "shell/runtime/web_process_bus.hpp"

namespace ombrel::shell {
namespace {

constexpr double kMemoryPollSeconds = 300;

std::string event_script(const std::string& name, const Json& payload) {
  // JSON is a valid script expression; invalid UTF-8 is replaced rather than thrown.
  constexpr auto replace = Json::error_handler_t::replace;
  return "window.__ombrelShell&&window.__ombrelShell.emit(" + Json(name).dump(-1, ' ', false, replace) + "," +
         payload.dump(-1, ' ', false, replace) + ")";
}

}  // namespace

ShellApplication::ShellApplication(ShellOptions options) : options_(options) {
  // Global pointer position, keep-above and input shapes need X11 (XWayland on Wayland desktops).
  gdk_set_allowed_backends("x11");
  if (gtk_init_check(nullptr, nullptr) == FALSE) {
    throw std::runtime_error("cannot open the X display");
  }
  // Another client may destroy a secondary window: the program forgets it, and GDK need not say so.
  platform::install_toolkit_log_filter();
  prefer_cpu_raster();
  skip_top_script_tier();
  keep_web_processes_off_session_bus();
  give_windows_app_icon();
  // Each web process measures its memory by reading all of /proc/self/smaps (about 10 ms of CPU here), every
  // 30 s by default, a steady cost of the resting notch; our few small pages need the check far less often.
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryPollSeconds);
  context_ =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  register_asset_scheme(context_, options_.floor_page);
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), this);
  }
}

ShellApplication::~ShellApplication() {
  windows_.clear();
  g_signal_handlers_disconnect_by_data(context_, this);
  g_object_unref(context_);
}

WebWindow& ShellApplication::create_window(const std::string& label, const std::string& page,
                                           WindowSpec spec) {
  spec.label = label;
  spec.uri = std::string(kOrigin) + "/" + (options_.floor_page ? std::string("floor.html") : page);
  // Closing the main window (or a driver ending its session, or another X client destroying it) ends the
  // program; closing any other window destroys it, so the next request for it makes a new one.
  auto close = [this](WebWindow& window) {
    if (window.label() == main_window_config().label) {
      exit(0);
    } else {
      close_window(window.label());
    }
  };
  WebWindow::Callbacks callbacks{
      .on_message = [this](WebWindow& sender, const std::string& json_text,
                           MessageReply reply) { on_page_message(sender, json_text, std::move(reply)); },
      .on_window_event =
          [this](WebWindow& window, WindowEvent event) {
            if (event == WindowEvent::unfocused)
              emit_to(window, std::string{wire_events::window_blur}, nullptr);
            if (window_event_handler_) window_event_handler_(window, event);
          },
      .on_close_request = close,
      .on_destroyed = close,
  };
  // Every later window shares the main view's web process: a second one would cost twice the memory.
  const WebWindow* main = find_window(main_window_config().label);
  WebKitWebView* related = main != nullptr && label != main_window_config().label ? main->view() : nullptr;
  auto window = std::make_unique<WebWindow>(std::move(spec), context_, related, options_.automation,
                                            std::move(callbacks));
  WebWindow& created = *window;
  windows_[label] = std::move(window);
  return created;
}

void ShellApplication::close_window(std::string_view label) {
  const auto found = windows_.find(label);
  if (found == windows_.end()) return;
  auto node = windows_.extract(found);
  node.mapped()->hide();
  // Not from inside the window's own signal handler: destroyed once that handler has returned.
  auto closing = std::make_shared<std::unique_ptr<WebWindow>>(std::move(node.mapped()));
  post_to_main([closing] { closing->reset(); });
}

WebWindow* ShellApplication::find_window(std::string_view label) {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

void ShellApplication::emit(std::string name, Json payload) {
  // Through the main loop even from the main thread, so events from every thread keep one order.
  post_to_main([this, name = std::move(name), payload = std::move(payload)] {
    const std::string script = event_script(name, payload);
    for (auto& [label, window] : windows_) window->deliver(script);
  });
}

void ShellApplication::when_settled(std::string_view label, std::function<void()> done) {
  // Through the main loop like the events, so it follows every event sent before it.
  post_to_main([this, label = std::string(label), done = std::move(done)]() mutable {
    if (WebWindow* window = find_window(label)) {
      window->when_settled(std::move(done));
    } else {
      done();
    }
  });
}

void ShellApplication::emit_to(WebWindow& window, const std::string& name, const Json& payload) {
  window.deliver(event_script(name, payload));
}

void ShellApplication::when_pages_settled(std::function<void()> then, unsigned limit_ms) {
  struct Settling {
    std::function<void()> then;
    std::size_t waiting = 1;  // the pages, plus the round below that asks them
    void one_done() {
      if (waiting == 0 || --waiting != 0) return;
      auto run = std::move(then);
      run();
    }
    void give_up() {
      if (waiting == 0) return;
      waiting = 1;
      one_done();
    }
  };
  auto settling = std::make_shared<Settling>(Settling{std::move(then)});
  // Through the main loop, as emit is, so events sent before are in each page's queue first.
  post_to_main([this, settling, limit_ms] {
    settling->waiting += windows_.size();
    for (auto& [label, window] : windows_)
      window->when_commands_answered([settling] { settling->one_done(); });
    settling->one_done();
    if (settling->waiting == 0) return;
    auto* held = new std::shared_ptr<Settling>(settling);
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, limit_ms,
        [](gpointer data) {
          (*static_cast<std::shared_ptr<Settling>*>(data))->give_up();
          return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::shared_ptr<Settling>*>(data); });
  });
}

void ShellApplication::page_ready(WebWindow& window) {
  window.mark_ready();
  if (options_.report_ready && !reported_ready_) {
    reported_ready_ = true;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
  }
}

void ShellApplication::on_page_message(WebWindow& sender, const std::string& json_text, MessageReply reply) {
  PageMessage message;
  const Json parsed = Json::parse(replace_lone_surrogates(json_text), nullptr, false);
  if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
    reply.reject("invalid message: expected {cmd, args}");
    return;
  }
  message.command = parsed["cmd"].get<std::string>();
  message.args = parsed.contains("args") ? parsed["args"] : Json::object();
  if (message_handler_) message_handler_(sender, std::move(message), std::move(reply));
}

int ShellApplication::run(const std::function<Result<void>()>& setup) {
  for (auto& [label, window] : windows_) window->load();
  if (const auto ready = setup(); !ready) {
    std::fprintf(stderr, "ombrel: start-up failed: %s\n", ready.error().text.c_str());
    return 1;
  }
  for (auto& [label, window] : windows_) window->show();
  // Asked to stop, the program ends as when it quits: the loop returns and queued writes finish.
  const guint on_term = g_unix_signal_add(SIGTERM, &ShellApplication::on_stop_signal, this);
  const guint on_int = g_unix_signal_add(SIGINT, &ShellApplication::on_stop_signal, this);
  running_ = true;
  gtk_main();
  running_ = false;
  g_source_remove(on_term);
  g_source_remove(on_int);
  return exit_code_;
}

gboolean ShellApplication::on_stop_signal(gpointer self) {
  static_cast<ShellApplication*>(self)->exit(0);
  return G_SOURCE_CONTINUE;
}

void ShellApplication::exit(int code) {
  exit_code_ = code;
  if (running_) gtk_main_quit();
}

WebKitWebView* ShellApplication::on_automation_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<ShellApplication*>(self);
  WebWindow* main = app->find_window(main_window_config().label);
  return main == nullptr ? nullptr : main->view();
}

void ShellApplication::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                             gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(product_name).c_str());
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(std::string(app_version).c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), self);
}

}  // namespace ombrel::shell

#pragma once
// The web-view application shell: one web context, windows by label, commands from pages,
// events to every page, and the main loop.

#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"
#include "shell/runtime/message_reply.hpp"
#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

struct ShellOptions {
  bool automation = false;    // let WebKitWebDriver drive the windows
  bool floor_page = false;    // show a bare page instead of the interface (benchmark floor)
  bool report_ready = false;  // print "ready" when the first page is ready
};

// A message from a page, already split into its command name and arguments.
// NOLINTNEXTLINE(bugprone-exception-escape): the implicit moves cannot throw; the check cannot see into Json.
struct PageMessage {
  std::string command;
  Json args;
};

class ShellApplication {
 public:
  // Handles one message; must answer `reply` (or let it go, which rejects with "no reply").
  using MessageHandler = std::function<void(WebWindow& sender, PageMessage message, MessageReply reply)>;
  using WindowEventHandler = std::function<void(WebWindow& window, WindowEvent event)>;

  explicit ShellApplication(ShellOptions options);
  ~ShellApplication();
  ShellApplication(const ShellApplication&) = delete;
  ShellApplication& operator=(const ShellApplication&) = delete;

  void set_message_handler(MessageHandler handler) { message_handler_ = std::move(handler); }
  void set_window_event_handler(WindowEventHandler handler) { window_event_handler_ = std::move(handler); }

  // `page` is a path below the interface's origin, e.g. "index.html?window=settings".
  WebWindow& create_window(const std::string& label, const std::string& page, WindowSpec spec);
  WebWindow* find_window(std::string_view label);
  // Hides the window now and destroys it from the main loop; the main window is never closed this way.
  void close_window(std::string_view label);

  // Sends an event to every window, in send order. Safe from any thread.
  void emit(std::string name, Json payload);
  // Calls `done` on the main thread once the window has handled every event sent so far and the work
  // they started without waiting for time to pass (at once when there is no such window).
  void when_settled(std::string_view label, std::function<void()> done);
  // Sends an event to one window only (main thread).
  void emit_to(WebWindow& window, const std::string& name, const Json& payload);
  // Called when a page has installed its event receiver.
  void page_ready(WebWindow& window);
  // Calls `then` on the main thread once every page has run the events sent before and has no command in
  // flight, or after `limit_ms` whatever the pages do.
  void when_pages_settled(std::function<void()> then, unsigned limit_ms);

  // Loads and shows the windows created so far after `setup` succeeds, then runs the main loop.
  // Returns the process's exit code.
  int run(const std::function<Result<void>()>& setup);
  // Ends the main loop; `run` then returns `code`.
  void exit(int code);

 private:
  void on_page_message(WebWindow& sender, const std::string& json_text, MessageReply reply);
  static gboolean on_stop_signal(gpointer self);
  static WebKitWebView* on_automation_view(WebKitAutomationSession* session, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                    gpointer self);

  ShellOptions options_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  MessageHandler message_handler_;
  WindowEventHandler window_event_handler_;
  bool reported_ready_ = false;
  int exit_code_ = 0;
  bool running_ = false;
};

}  // namespace ombrel::shell

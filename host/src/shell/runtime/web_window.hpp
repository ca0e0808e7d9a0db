#pragma once
// One top-level window hosting one web view with its own content manager, so a message tells
// the shell which window sent it.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/runtime/message_reply.hpp"

namespace ombrel::shell {

struct WindowSpec {
  std::string label;
  std::string uri;
  std::string title;
  int width = 0;
  int height = 0;
  bool decorated = true;
  bool transparent = false;
  bool resizable = true;
  bool minimizable = true;  // the window manager's minimise and maximise buttons
  bool maximizable = true;
  bool centered = false;  // placed in the middle of the screen when first shown
  bool skip_taskbar = false;
  bool focus_on_map = true;
  // Drawn by GTK instead of the window manager: no title bar (the page's own header stands in for it) and
  // a close button floating over the page's top right corner.
  bool client_frame = false;
};

enum class WindowEvent { focused, unfocused };

class WebWindow {
 public:
  struct Callbacks {
    // A message from this window's page: the raw JSON text of {cmd, args}.
    std::function<void(WebWindow&, const std::string& json_text, MessageReply reply)> on_message;
    std::function<void(WebWindow&, WindowEvent)> on_window_event;
    std::function<void(WebWindow&)> on_close_request;
    // The window is gone already (another X client destroyed it): only forgetting it is left.
    std::function<void(WebWindow&)> on_destroyed;
  };

  // With `related`, the view shares that view's web process instead of starting one of its own.
  WebWindow(WindowSpec spec, WebKitWebContext* context, WebKitWebView* related, bool controlled_by_automation,
            Callbacks callbacks);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return spec_.label; }
  // Null once the window has been destroyed from outside.
  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* view() const { return view_; }
  bool destroyed() const { return window_ == nullptr; }

  void load();
  void show();
  // Raises the window and gives it the keyboard, outranking the active application's last input.
  void present();
  void hide();
  // Hands the window to the window manager to move with the pointer, while the primary button is still down
  // from a press on the page. False when it is up already or the window is gone.
  bool begin_move();
  // Pointer events pass through to the window below while `ignore` holds (all but the window's top centre
  // point, where the notch always is); kept and applied
  // again whenever the window is mapped.
  void set_ignore_pointer(bool ignore);

  // Runs `script` in the page once its event receiver is ready; scripts keep their order.
  void deliver(std::string script);
  // Calls `done` (main thread) once the page has run every script delivered so far and the work they
  // started without waiting for time to pass: after that, the page's messages they caused have arrived.
  void when_settled(std::function<void()> done);
  void mark_ready();
  // Calls `done` once the page has run every script delivered before and no command it sent waits for a
  // reply (at once for a page that is not ready: it has sent nothing).
  void when_commands_answered(std::function<void()> done);

 private:
  static void on_realize(GtkWidget* widget, gpointer self);
  static gboolean on_map_event(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_focus_in(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_focus_out(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_destroy_event(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void on_view_close(WebKitWebView* view, gpointer self);

  void apply_input_shape();
  void build_client_frame();
  void run_script(const std::string& script);
  bool showing_own_page() const;
  // A pop-up menu attached to this window is on screen.
  bool own_menu_shown() const;

  WindowSpec spec_;
  Callbacks callbacks_;
  GtkWindow* window_ = nullptr;    // owned by GTK's toplevel list; destroyed in the destructor
  WebKitWebView* view_ = nullptr;  // child of window_
  WebKitUserContentManager* content_manager_ = nullptr;
  unsigned long x_window_ = 0;  // once realized on X11
  bool ignore_pointer_ = false;
  bool ready_ = false;
  std::deque<std::string> pending_;
  std::vector<std::function<void()>> settle_waiters_;  // asked before the page was ready
};

}  // namespace ombrel::shell

#include "shell/runtime/web_window.hpp"

#include <cairo.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/gdk_x11.hpp"
#include "platform/glib_handles.hpp"
#include "platform/quiet_log.hpp"
#include "platform/x_vanishing_windows.hpp"
#include "shell/runtime/asset_scheme.hpp"

namespace ombrel::shell {
namespace {

constexpr const char* kHandlerName = "ombrel";

bool is_own_uri(const char* uri) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  const std::string prefix = std::string(kOrigin) + "/";
  return text.substr(0, prefix.size()) == prefix;
}

// A window whose frame GTK draws: no shadow around it, so the window is exactly its page's size. Its close
// button is a plain button of ours, not the theme's title-bar button: themes draw that one in ways the dark
// page cannot host (Breeze paints its glyph as the background our transparent bar takes away).
// Behind the page, the page's own background colour (the interface's --color-background): where GTK draws a
// part of the window again that the view does not paint at once (the close button's square as it lights up),
// the theme's window colour showed through, a light square under Breeze.
constexpr const char* kClientFrameCss =
    "window.ombrel-client-frame { background-color: #09090b; }"
    "window.ombrel-client-frame decoration, window.ombrel-client-frame.solid-csd decoration { margin: 0;"
    " padding: 0; border: none; border-radius: 0; box-shadow: none; background: none; }"
    "button.ombrel-close { color: #a1a1aa; background: none; border: none; border-radius: 50%;"
    " box-shadow: none; outline: none; margin: 8px; padding: 0; min-width: 28px; min-height: 28px; }"
    "button.ombrel-close:hover { color: #ffffff; background-color: rgba(255, 255, 255, 0.1); }";

void install_client_frame_style(GdkScreen* screen) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kClientFrameCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// The close button's cross, in the button's text colour, which follows the pointer over it.
gboolean draw_close_glyph(GtkWidget* glyph, cairo_t* cr, gpointer) {
  GdkRGBA color{};
  GtkStyleContext* style = gtk_widget_get_style_context(glyph);
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &color);
  const double width = gtk_widget_get_allocated_width(glyph);
  const double height = gtk_widget_get_allocated_height(glyph);
  constexpr double kArm = 4.0;  // half the cross's width
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, (width / 2) - kArm, (height / 2) - kArm);
  cairo_line_to(cr, (width / 2) + kArm, (height / 2) + kArm);
  cairo_move_to(cr, (width / 2) + kArm, (height / 2) - kArm);
  cairo_line_to(cr, (width / 2) - kArm, (height / 2) + kArm);
  cairo_stroke(cr);
  return FALSE;
}

// The page opens its own menus; WebKit's (Back, Reload…) has no place in these windows, where a
// reload would throw the page's state away.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;
}

}  // namespace

WebWindow::WebWindow(WindowSpec spec, WebKitWebContext* context, WebKitWebView* related,
                     bool controlled_by_automation, Callbacks callbacks)
    : spec_(std::move(spec)), callbacks_(std::move(callbacks)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, spec_.title.c_str());
  gtk_window_set_default_size(window_, spec_.width, spec_.height);
  gtk_widget_set_size_request(GTK_WIDGET(window_), spec_.width, spec_.height);
  gtk_window_set_resizable(window_, spec_.resizable ? TRUE : FALSE);
  gtk_window_set_decorated(window_, spec_.decorated ? TRUE : FALSE);
  gtk_window_set_skip_taskbar_hint(window_, spec_.skip_taskbar ? TRUE : FALSE);
  gtk_window_set_skip_pager_hint(window_, spec_.skip_taskbar ? TRUE : FALSE);
  gtk_window_set_focus_on_map(window_, spec_.focus_on_map ? TRUE : FALSE);
  if (spec_.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (spec_.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen); rgba != nullptr) {
      gtk_widget_set_visual(GTK_WIDGET(window_), rgba);
    }
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
  }

  content_manager_ = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager_, kHandlerName,
                                                                         nullptr);
  g_signal_connect(content_manager_, "script-message-with-reply-received::ombrel", G_CALLBACK(on_message),
                   this);

  // Chimes follow timer changes, not clicks: without this the page's audio stays suspended.
  platform::GObjectPtr<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  const gboolean automated = controlled_by_automation ? TRUE : FALSE;
  // A related view takes its web context, and whether automation drives it, from the view it shares a
  // process with (WebKit complains when told both).
  view_ = WEBKIT_WEB_VIEW(
      related != nullptr ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager",
                                        content_manager_, "website-policies", policies.get(), nullptr)
                         : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                        content_manager_, "website-policies", policies.get(),
                                        "is-controlled-by-automation", automated, nullptr));
  if (spec_.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  if (spec_.client_frame) {
    build_client_frame();
  } else {
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  }

  g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(on_map_event), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy-event", G_CALLBACK(on_destroy_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

WebWindow::~WebWindow() {
  g_signal_handlers_disconnect_by_data(content_manager_, this);
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
    platform::forget_vanishing_window(x_window_);
  }
  g_object_unref(content_manager_);
}

void WebWindow::build_client_frame() {
  // A title bar that is never shown makes GTK draw the frame itself and take none from the window manager.
  GtkWidget* no_title_bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_no_show_all(no_title_bar, TRUE);
  gtk_window_set_titlebar(window_, no_title_bar);
  install_client_frame_style(gtk_widget_get_screen(GTK_WIDGET(window_)));
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window_)), "ombrel-client-frame");
  // Only a close button: the window is of fixed size and never minimised.
  GtkWidget* close = gtk_button_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(close), "ombrel-close");
  atk_object_set_name(gtk_widget_get_accessible(close), "Close");
  gtk_widget_set_can_focus(close, FALSE);
  gtk_widget_set_halign(close, GTK_ALIGN_END);
  gtk_widget_set_valign(close, GTK_ALIGN_START);
  GtkWidget* glyph = gtk_drawing_area_new();
  g_signal_connect(glyph, "draw", G_CALLBACK(draw_close_glyph), nullptr);
  gtk_container_add(GTK_CONTAINER(close), glyph);
  g_signal_connect_swapped(close, "clicked", G_CALLBACK(gtk_window_close), window_);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), close);
  gtk_container_add(GTK_CONTAINER(window_), overlay);
}

bool WebWindow::begin_move() {
  if (window_ == nullptr) return false;
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr) return false;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gdk_window)));
  if (pointer == nullptr) return false;
  GdkModifierType buttons{};
  gdk_device_get_state(pointer, gdk_window, nullptr, &buttons);
  // The press has ended already (a click): a move begun now would follow the pointer with no button held.
  if ((buttons & GDK_BUTTON1_MASK) == 0) return false;
  gint x = 0;
  gint y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(window_, 1, x, y, platform::last_user_time(gdk_window));
  return true;
}

void WebWindow::load() {
  if (view_ != nullptr) webkit_web_view_load_uri(view_, spec_.uri.c_str());
}

void WebWindow::show() {
  if (window_ != nullptr) gtk_widget_show_all(GTK_WIDGET(window_));
}

void WebWindow::present() {
  if (window_ == nullptr) return;
  gtk_window_present_with_time(window_, platform::server_time(gtk_widget_get_window(GTK_WIDGET(window_))));
}

void WebWindow::hide() {
  if (window_ != nullptr) gtk_widget_hide(GTK_WIDGET(window_));
}

void WebWindow::set_ignore_pointer(bool ignore) {
  ignore_pointer_ = ignore;
  apply_input_shape();
}

void WebWindow::apply_input_shape() {
  if (window_ == nullptr) return;
  // Through GTK rather than on the GdkWindow: GTK sets its own input shape after every realize, which
  // would otherwise undo ours.
  if (ignore_pointer_) {
    // Not quite empty: mutter never picks a window again once its input shape has been empty, and then
    // swallows the click that should focus it. The one point kept is the top centre, which every notch
    // covers, so no click meant for another window is taken.
    const cairo_rectangle_int_t top_centre{spec_.width / 2, 0, 1, 1};
    cairo_region_t* point = cairo_region_create_rectangle(&top_centre);
    gtk_widget_input_shape_combine_region(GTK_WIDGET(window_), point);
    cairo_region_destroy(point);
  } else {
    gtk_widget_input_shape_combine_region(GTK_WIDGET(window_), nullptr);
  }
}

void WebWindow::deliver(std::string script) {
  if (!ready_) {
    pending_.push_back(std::move(script));
    return;
  }
  run_script(script);
}

namespace {

// A task, so every promise callback the delivered scripts chained without a timer has run before it.
constexpr char kSettled[] = "return new Promise((resolve) => setTimeout(resolve, 0))";

void on_settled(GObject* view, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) g_error_free(error);
  // A page that failed to answer has nothing more to send either.
  (*done)();
}

}  // namespace

void WebWindow::when_settled(std::function<void()> done) {
  if (!ready_) {
    settle_waiters_.push_back(std::move(done));
    return;
  }
  webkit_web_view_call_async_javascript_function(view_, kSettled, -1, nullptr, nullptr, nullptr, nullptr,
                                                 &on_settled, new std::function<void()>(std::move(done)));
}

void WebWindow::mark_ready() {
  ready_ = true;
  while (!pending_.empty()) {
    run_script(pending_.front());
    pending_.pop_front();
  }
  for (auto& done : std::exchange(settle_waiters_, {})) when_settled(std::move(done));
}

void WebWindow::when_commands_answered(std::function<void()> done) {
  if (!ready_) {
    done();
    return;
  }
  // Scripts run in order, and messages the page sent before reach the host before this answer does.
  constexpr const char* kNothingInFlight =
      "const s = window.__ombrelShell; return s && s.settled ? s.settled() : null;";
  webkit_web_view_call_async_javascript_function(view_, kNothingInFlight, -1, nullptr, nullptr, nullptr,
                                                 nullptr, &on_settled,
                                                 new std::function<void()>(std::move(done)));
}

void WebWindow::run_script(const std::string& script) {
  if (view_ == nullptr) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool WebWindow::own_menu_shown() const {
  if (window_ == nullptr) return false;
  for (GList* menu = gtk_menu_get_for_attach_widget(GTK_WIDGET(window_)); menu != nullptr;
       menu = menu->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(menu->data))) return true;
  }
  return false;
}

bool WebWindow::showing_own_page() const {
  return view_ != nullptr && is_own_uri(webkit_web_view_get_uri(view_));
}

void WebWindow::on_realize(GtkWidget* widget, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  // Any other X client may destroy it: what GDK still sends it until it reads so must not end the program.
  platform::tolerate_outside_destruction(gtk_widget_get_window(widget));
  window->x_window_ = platform::x_window_id(gtk_widget_get_window(widget));
  const WindowSpec& spec = window->spec_;
  if (spec.minimizable && spec.maximizable) return;
  // The window manager reads these as the title bar's buttons (Motif hints, which openbox and others honour).
  unsigned functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
  if (spec.resizable) functions |= GDK_FUNC_RESIZE;
  if (spec.minimizable) functions |= GDK_FUNC_MINIMIZE;
  if (spec.maximizable) functions |= GDK_FUNC_MAXIMIZE;
  gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
}

gboolean WebWindow::on_map_event(GtkWidget*, GdkEvent*, gpointer self) {
  // Once more now that the window manager has framed the window: a shape set before the map stays on the
  // client window only, and the frame would keep catching the clicks.
  static_cast<WebWindow*>(self)->apply_input_shape();
  return FALSE;
}

gboolean WebWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  if (window->callbacks_.on_window_event) window->callbacks_.on_window_event(*window, WindowEvent::focused);
  return FALSE;
}

gboolean WebWindow::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  // A pop-up menu of ours takes the keyboard while it is up; the user has not gone anywhere else.
  if (window->own_menu_shown()) return FALSE;
  if (window->callbacks_.on_window_event) {
    window->callbacks_.on_window_event(*window, WindowEvent::unfocused);
  }
  return FALSE;
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  if (window->callbacks_.on_close_request) window->callbacks_.on_close_request(*window);
  return TRUE;  // the owner decides what closing means
}

gboolean WebWindow::on_destroy_event(GtkWidget* widget, GdkEvent*, gpointer) {
  // Another X client destroyed the window. GTK would tear it down now all the same, complaining of the
  // frame clock that went with it; the teardown is done here, without the complaints (on_destroy follows).
  const platform::QuietToolkitLog quiet;
  gtk_widget_destroy(widget);
  return TRUE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  // GTK destroys a toplevel whose X window another client destroyed; nothing of it may be touched after.
  g_signal_handlers_disconnect_by_data(window->view_, window);
  g_signal_handlers_disconnect_by_data(window->window_, window);
  window->window_ = nullptr;
  window->view_ = nullptr;
  if (window->callbacks_.on_destroyed) window->callbacks_.on_destroyed(*window);
}

void WebWindow::on_view_close(WebKitWebView*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  if (window->callbacks_.on_close_request) window->callbacks_.on_close_request(*window);
}

gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  MessageReply answer(reply, jsc_value_get_context(value));
  // Only our own pages in our own windows may reach the host.
  if (!window->showing_own_page()) {
    answer.reject("refused: the page is not the application's own");
    return TRUE;
  }
  platform::GCharPtr json(jsc_value_to_json(value, 0));
  if (!json) {
    answer.reject("invalid message: not JSON");
    return TRUE;
  }
  try {
    if (window->callbacks_.on_message) {
      window->callbacks_.on_message(*window, std::string(json.get()), std::move(answer));
    }
  } catch (...) {
    // The reply (if still held) rejects from its destructor; nothing unwinds into WebKit.
  }
  return TRUE;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
      WebKitURIRequest* request = webkit_navigation_action_get_request(action);
      if (is_own_uri(webkit_uri_request_get_uri(request))) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

GtkWidget* WebWindow::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;  // pages never open windows of their own
}

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new document has no receiver yet: hold events until it says it is ready.
  if (event == WEBKIT_LOAD_STARTED) static_cast<WebWindow*>(self)->ready_ = false;
}

}  // namespace ombrel::shell

#include "shell/notch/hover_thread.hpp"

#include <gtk/gtk.h>
#include <poll.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/wire_events.hpp"
#include "notch/hover_watcher.hpp"
#include "platform/ewmh.hpp"
#include "platform/gdk_x11.hpp"
#include "platform/wake_signal.hpp"
#include "platform/x_pointer_watch.hpp"
#include "shell/runtime/main_thread.hpp"
#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {
namespace {

using std::chrono::milliseconds;

class XHoverPort final : public HoverPort {
 public:
  XHoverPort(platform::XPointerWatch watch, std::shared_ptr<platform::WakeSignal> zone_changed,
             std::shared_ptr<platform::WakeSignal> stop, double scale, ShellApplication& app,
             NotchPanel& panel, WebWindow& main, std::function<void()> arriving)
      : watch_(std::move(watch)),
        zone_changed_(std::move(zone_changed)),
        stop_(std::move(stop)),
        arriving_(std::move(arriving)),
        scale_(scale),
        app_(app),
        panel_(panel),
        main_(main) {}

  HoverClock::time_point now() override { return HoverClock::now(); }

  std::optional<PointerPoint> pointer() override {
    const auto position = watch_.position();
    if (!position) return std::nullopt;
    return PointerPoint{position->x / scale_, position->y / scale_};
  }

  bool reports_motion() const override { return watch_.reports_motion(); }

  HoverWake wait(HoverClock::duration limit, WakeOn wake_on) override {
    const HoverClock::time_point deadline = now() + limit;
    const bool on_motion = wake_on == WakeOn::motion_or_zone && watch_.reports_motion();
    for (;;) {
      if (on_motion && watch_.motion_received()) return HoverWake::motion;
      // The stop signal first: whatever else the sleep waits for, it ends at once.
      std::array<pollfd, 3> fds{};
      nfds_t count = 0;
      fds[count++] = pollfd{stop_->fd(), POLLIN, 0};
      if (wake_on != WakeOn::nothing) fds[count++] = pollfd{zone_changed_->fd(), POLLIN, 0};
      if (on_motion) fds[count++] = pollfd{watch_.fd(), POLLIN, 0};
      const HoverClock::duration remaining = deadline - now();
      if (remaining <= HoverClock::duration::zero()) return HoverWake::timeout;
      // Rounded up, so a sleep never ends just short of its deadline and costs a second wake-up.
      const auto timeout = std::chrono::ceil<milliseconds>(remaining).count();
      const int ready = poll(fds.data(), count, static_cast<int>(timeout));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return HoverWake::timeout;
      if ((fds[0].revents & POLLIN) != 0) return HoverWake::stop;
      if (wake_on != WakeOn::nothing && (fds[1].revents & POLLIN) != 0 && zone_changed_->lower()) {
        return HoverWake::zone_changed;
      }
      // Otherwise a part of an event arrived, or the signal was taken already: sleep on.
    }
  }

  void set_click_through(bool ignore) override {
    WebWindow* main = &main_;
    post_to_main([main, ignore, arriving = arriving_] {
      if (!ignore && arriving) arriving();
      main->set_ignore_pointer(ignore);
    });
  }

  void send_hover(bool inside) override { app_.emit(std::string{wire_events::notch_hover}, inside); }

  void reassert_overlay() override {
    // Asked on this thread's own connection, so the main thread wakes only when there is something to mend.
    if (const unsigned long window = overlay_window_->load(std::memory_order_relaxed); window != 0) {
      const platform::OverlayState held = platform::overlay_state(watch_.display(), window);
      if (held.above && held.on_all_desktops) return;
    }
    NotchPanel* panel = &panel_;
    WebWindow* main = &main_;
    post_to_main([panel, main, known = overlay_window_] {
      panel->apply_overlay_behaviors(*main);
      // The window may have had no X id yet when the watcher started.
      known->store(platform::x_window_id(gtk_widget_get_window(GTK_WIDGET(main->gtk_window()))),
                   std::memory_order_relaxed);
    });
  }

 private:
  platform::XPointerWatch watch_;
  std::shared_ptr<platform::WakeSignal> zone_changed_;
  std::shared_ptr<platform::WakeSignal> stop_;
  std::function<void()> arriving_;
  double scale_;  // pixels a point
  ShellApplication& app_;
  NotchPanel& panel_;
  WebWindow& main_;
  // The main window's X id, 0 until the main thread has told it.
  std::shared_ptr<std::atomic<unsigned long>> overlay_window_ =
      std::make_shared<std::atomic<unsigned long>>(0);
};

MainScreen screen_or_root() {
  if (const auto screen = main_screen()) return *screen;
  // No monitor reported: the root window stands for the one display, in the page's points.
  GdkWindow* root = gdk_get_default_root_window();
  const double zoom = page_zoom();
  return MainScreen{ScreenRect{0, 0, gdk_window_get_width(root) / zoom, gdk_window_get_height(root) / zoom},
                    gdk_window_get_scale_factor(root) * zoom};
}

}  // namespace

HoverThread::HoverThread(ShellApplication& app, NotchPanel& panel, WebWindow& main,
                         const std::shared_ptr<Zone>& zone, HoverPacing pacing,
                         std::function<void()> arriving)
    : zone_(zone), stop_(std::make_shared<platform::WakeSignal>()) {
  const MainScreen screen = screen_or_root();
  const std::string display_name = gdk_display_get_name(gdk_display_get_default());
  auto zone_changed = std::make_shared<platform::WakeSignal>();
  zone->on_change = [zone_changed] { zone_changed->raise(); };
  try {
    thread_ = std::thread([&app, &panel, &main, zone, zone_changed, stop = stop_, scale = screen.scale,
                           display_name, pacing, arriving = std::move(arriving)] {
      pthread_setname_np(pthread_self(), "ombrel-hover");
      try {
        auto watch = platform::XPointerWatch::open(display_name, pacing.wake_early);
        if (!watch) return;  // hover stays off; the panel stays click-through
        XHoverPort platform(std::move(*watch), zone_changed, stop, scale, app, panel, main, arriving);
        hover_watcher(platform, *zone, pacing);
      } catch (...) {
        // Nothing may escape a thread; a watcher that failed leaves the panel as it was.
      }
    });
  } catch (...) {
    zone->on_change = nullptr;
    throw;
  }
}

HoverThread::~HoverThread() {
  zone_->on_change = nullptr;
  stop_->raise();
  thread_.join();
}

}  // namespace ombrel::shell

/*
 * Puts a filter in front of GLib's default log writer. Each structured message reaches write,
 * which looks its fields up by key and either reports it as handled without printing it or hands
 * it on unchanged. Live QuietToolkitLog objects share one counter with the writer, so scopes may
 * nest: with two alive the count is 2, and dropping lasts until both are gone.
 */
#include "platform/quiet_log.hpp"

#include <glib.h>

#include <atomic>
#include <string_view>

namespace ombrel::platform {
namespace {

std::atomic<int> quiet_depth{0};

bool toolkit_domain(std::string_view domain) {
  return domain == "Gtk" || domain == "Gdk" || domain == "GLib-GObject";
}

std::string_view field(const GLogField* fields, gsize count, std::string_view key) {
  for (gsize i = 0; i < count; ++i) {
    if (key == fields[i].key && fields[i].value != nullptr) {
      // GLib marks a NUL-terminated value with a negative length; otherwise the length counts
      // bytes and no terminator may be assumed.
      return fields[i].length < 0 ? std::string_view(static_cast<const char*>(fields[i].value))
                                  : std::string_view(static_cast<const char*>(fields[i].value),
                                                     static_cast<std::size_t>(fields[i].length));
    }
  }
  return {};
}

GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  const bool complaint = (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0;
  const std::string_view domain = field(fields, count, "GLIB_DOMAIN");
  if (complaint && toolkit_domain(domain)) {
    if (quiet_depth.load(std::memory_order_relaxed) > 0) return G_LOG_WRITER_HANDLED;
    const std::string_view message = field(fields, count, "MESSAGE");
    if (domain == "Gdk" && message.starts_with("GdkWindow ") && message.ends_with("unexpectedly destroyed")) {
      return G_LOG_WRITER_HANDLED;
    }
  }
  return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void install_toolkit_log_filter() { g_log_set_writer_func(write, nullptr, nullptr); }

QuietToolkitLog::QuietToolkitLog() { quiet_depth.fetch_add(1, std::memory_order_relaxed); }

QuietToolkitLog::~QuietToolkitLog() { quiet_depth.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace ombrel::platform

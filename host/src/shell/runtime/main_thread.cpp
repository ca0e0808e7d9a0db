#include "shell/runtime/main_thread.hpp"

#include <glib.h>

namespace ombrel::shell {
namespace {

gboolean run_job(gpointer data) {
  auto* job = static_cast<std::function<void()>*>(data);
  try {
    (*job)();
  } catch (...) {
    // A failed job must not unwind through the main loop.
  }
  return G_SOURCE_REMOVE;
}

void free_job(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void post_to_main(std::function<void()> job) {
  auto* boxed = new std::function<void()>(std::move(job));
  // Always deferred, even from the main thread, so a job never runs inside its poster.
  // Sources of one priority are dispatched in the order they were attached.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, boxed, free_job);
}

}  // namespace ombrel::shell

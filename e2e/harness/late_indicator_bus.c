/*
 * Preloaded into the app: the session bus that libayatana-appindicator asks for with g_bus_get reaches it
 * LATE_BUS_MS (default 800) ms late, while its own watch on the StatusNotifierWatcher's name answers at
 * once. That is the order in which, by chance, the library loses its registration on a busy machine;
 * here it is the order every time. Other callers of g_bus_get are left alone.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <gio/gio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*BusGet)(GBusType, GCancellable *, GAsyncReadyCallback, gpointer);

typedef struct {
  GAsyncReadyCallback callback;
  gpointer user_data;
  GObject *source;
  GAsyncResult *result;
} Held;

static gboolean hand_over(gpointer data) {
  Held *held = data;
  held->callback(held->source, held->result, held->user_data);
  g_object_unref(held->result);
  g_free(held);
  return G_SOURCE_REMOVE;
}

static void hold(GObject *source, GAsyncResult *result, gpointer data) {
  Held *held = data;
  const char *ms = getenv("LATE_BUS_MS");
  held->source = source;
  held->result = g_object_ref(result);
  g_timeout_add(ms != NULL ? (guint)atoi(ms) : 800, hand_over, held);
}

static gboolean from_indicator_library(const void *caller) {
  Dl_info info;
  return dladdr(caller, &info) != 0 && info.dli_fname != NULL &&
         strstr(info.dli_fname, "libayatana-appindicator") != NULL;
}

void g_bus_get(GBusType bus_type, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data) {
  static BusGet real = NULL;
  if (real == NULL) real = (BusGet)dlsym(RTLD_NEXT, "g_bus_get");
  if (from_indicator_library(__builtin_return_address(0))) {
    Held *held = g_new0(Held, 1);
    held->callback = callback;
    held->user_data = user_data;
    real(bus_type, cancellable, hold, held);
    return;
  }
  real(bus_type, cancellable, callback, user_data);
}

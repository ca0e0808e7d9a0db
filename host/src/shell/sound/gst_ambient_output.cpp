#include "shell/sound/gst_ambient_output.hpp"

#include <gst/app/gstappsrc.h>

#include <vector>

#include "shell/runtime/main_thread.hpp"

namespace ombrel::shell {

namespace {

// Each buffer the mixer fills; the sink holds about three, so a change is heard within ~0.4 s and the
// threads wake about ten times a second.
constexpr guint64 kBlockFrames = GstAmbientOutput::kRate / 10;
constexpr gint64 kSinkBufferUs = 300'000;
constexpr gint64 kSinkLatencyUs = 100'000;

GstElement* make_sink() {
  // The sound server's own client takes the buffer sizes; any other sink plays as it likes.
  if (GstElement* pulse = gst_element_factory_make("pulsesink", "sink")) {
    g_object_set(pulse, "buffer-time", kSinkBufferUs, "latency-time", kSinkLatencyUs, nullptr);
    g_object_set(pulse, "client-name", "Ombrel", nullptr);
    return pulse;
  }
  return gst_element_factory_make("autoaudiosink", "sink");
}

}  // namespace

std::unique_ptr<GstAmbientOutput> GstAmbientOutput::create() {
  if (!gst_init_check(nullptr, nullptr, nullptr)) return nullptr;
  GstElement* pipeline = gst_pipeline_new("ambient");
  GstElement* source = gst_element_factory_make("appsrc", "mixer");
  GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
  GstElement* sink = make_sink();
  if (pipeline == nullptr || source == nullptr || convert == nullptr || sink == nullptr) {
    for (GstElement* element : {pipeline, source, convert, sink}) {
      if (element != nullptr) gst_object_unref(element);
    }
    return nullptr;
  }
  GstCaps* caps =
      gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE", "layout", G_TYPE_STRING,
                          "interleaved", "rate", G_TYPE_INT, kRate, "channels", G_TYPE_INT, 1, nullptr);
  g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "max-bytes",
               static_cast<guint64>(kBlockFrames * sizeof(float)), nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(pipeline), source, convert, sink, nullptr);
  if (!gst_element_link_many(source, convert, sink, nullptr)) {
    gst_object_unref(pipeline);
    return nullptr;
  }
  return std::unique_ptr<GstAmbientOutput>(new GstAmbientOutput(pipeline, source));
}

GstAmbientOutput::GstAmbientOutput(GstElement* pipeline, GstElement* source)
    : pipeline_{pipeline}, source_{source} {
  g_signal_connect(source_, "need-data", G_CALLBACK(on_need_data), this);
  GstBus* bus = gst_element_get_bus(pipeline_);
  bus_watch_ = gst_bus_add_watch(bus, on_bus_message, this);
  gst_object_unref(bus);
}

gboolean GstAmbientOutput::on_bus_message(GstBus*, GstMessage* message, gpointer self) {
  // The sound server went away or refused the stream: the loop is not heard until the next change.
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
    static_cast<GstAmbientOutput*>(self)->stop_after_error();
  return G_SOURCE_CONTINUE;
}

void GstAmbientOutput::stop_after_error() {
  running_ = false;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  const std::lock_guard lock(mutex_);
  mixer_.forget_released();
}

GstAmbientOutput::~GstAmbientOutput() {
  *alive_ = false;
  if (bus_watch_ != 0) g_source_remove(bus_watch_);
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(pipeline_);
}

void GstAmbientOutput::change(const std::function<void(AmbientMixer&)>& edit) {
  bool silent = false;
  {
    const std::lock_guard lock(mutex_);
    edit(mixer_);
    if (!running_) mixer_.forget_released();
    silent = mixer_.silent();
    if (!silent && !running_) pushed_ = 0;
  }
  if (silent || running_) return;
  running_ = true;
  // A sink that cannot start (no sound server) fails here or posts an error: the loop is then
  // simply not heard, and the next change tries again.
  if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) stop_after_error();
}

void GstAmbientOutput::on_need_data(GstElement*, guint, gpointer self) {
  static_cast<GstAmbientOutput*>(self)->fill();
}

void GstAmbientOutput::fill() {
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, kBlockFrames * sizeof(float), nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  bool silent = false;
  {
    const std::lock_guard lock(mutex_);
    mixer_.render(reinterpret_cast<float*>(map.data), kBlockFrames);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(pushed_, GST_SECOND, kRate);
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(kBlockFrames, GST_SECOND, kRate);
    pushed_ += kBlockFrames;
    silent = mixer_.silent();
  }
  gst_buffer_unmap(buffer, &map);
  gst_app_src_push_buffer(GST_APP_SRC(source_), buffer);
  if (silent && !stop_posted_.exchange(true)) {
    post_to_main([this, alive = alive_] {
      if (*alive) stop_if_silent();
    });
  }
}

void GstAmbientOutput::stop_if_silent() {
  stop_posted_ = false;
  {
    const std::lock_guard lock(mutex_);
    if (!mixer_.silent()) return;
  }
  running_ = false;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
}

}  // namespace ombrel::shell

/*
 * Turns an embedded recording into mono float samples. Each decode request starts a thread that
 * runs a short-lived GStreamer pipeline to its end, then posts the result to the main thread,
 * where the callback runs unless the decoder has been destroyed. A missing or undecodable
 * recording is answered with null.
 */
#include "shell/sound/gst_loop_decoder.hpp"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstring>

#include "shell/runtime/asset_scheme.hpp"
#include "shell/runtime/main_thread.hpp"

namespace ombrel::shell {

Samples decode_to_mono(GBytes* file, int rate) {
  if (file == nullptr || !gst_init_check(nullptr, nullptr, nullptr)) return nullptr;
  // With sync=false the sink hands samples over as fast as they decode; tied to the clock, 90 s of
  // sound would take 90 s.
  const std::string description =
      "appsrc name=file ! decodebin ! audioconvert ! audioresample ! "
      "audio/x-raw,format=F32LE,layout=interleaved,channels=1,rate=" +
      std::to_string(rate) + " ! appsink name=samples sync=false";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (pipeline == nullptr || error != nullptr) {
    if (error != nullptr) g_error_free(error);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    return nullptr;
  }
  GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "file");
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "samples");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  // The wrapped buffer holds its own reference to the bytes, and the push takes over the buffer,
  // so neither is released here.
  gst_app_src_push_buffer(GST_APP_SRC(source), gst_buffer_new_wrapped_bytes(file));
  gst_app_src_end_of_stream(GST_APP_SRC(source));

  auto samples = std::make_shared<std::vector<float>>();
  bool failed = false;
  while (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      // One channel of F32LE makes each float one frame: a 4096-byte buffer appends 1024 samples.
      const std::size_t count = map.size / sizeof(float);
      const std::size_t at = samples->size();
      samples->resize(at + count);
      std::memcpy(samples->data() + at, map.data, count * sizeof(float));
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }
  // The sink answers null at the end and on an error alike: the bus tells which.
  GstBus* bus = gst_element_get_bus(pipeline);
  if (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
    failed = true;
    gst_message_unref(message);
  }
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(source);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  // Samples gathered before an error are dropped, so a partly decoded recording is never returned.
  if (failed || samples->empty()) return nullptr;
  return samples;
}

GstLoopDecoder::~GstLoopDecoder() {
  *alive_ = false;
  // Waits for decodes still running; their posted answers then find the flag false and skip the
  // callback.
  for (std::thread& thread : threads_) thread.join();
}

void GstLoopDecoder::decode(const std::string& kind, std::function<void(Samples)> done) {
  EmbeddedAsset asset = find_embedded_asset("/assets", kind + "-");
  // Any other asset goes on as null bytes, so the callback still gets its null through the main
  // thread.
  const bool is_recording = asset.name.ends_with(".m4a");
  // A file of 90 s decodes in a fraction of a second, but never on the main thread.
  threads_.emplace_back([rate = rate_, bytes = is_recording ? g_bytes_ref(asset.bytes.get()) : nullptr,
                         done = std::move(done), alive = alive_]() mutable {
    Samples samples = decode_to_mono(bytes, rate);
    if (bytes != nullptr) g_bytes_unref(bytes);
    post_to_main([samples = std::move(samples), done = std::move(done), alive = std::move(alive)] {
      if (*alive) done(samples);
    });
  });
}

}  // namespace ombrel::shell

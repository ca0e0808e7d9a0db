#pragma once
// Plays the ambient mixer through GStreamer: an appsrc the mixer fills 100 ms at a time, into the
// desktop's sound server with large buffers. The pipeline runs only while something sounds.

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "sound/ambient_engine.hpp"

namespace ombrel::shell {

class GstAmbientOutput final : public AmbientDevice {
 public:
  static constexpr int kRate = 44100;

  // Null when GStreamer has no audio sink here.
  static std::unique_ptr<GstAmbientOutput> create();
  ~GstAmbientOutput() override;
  GstAmbientOutput(const GstAmbientOutput&) = delete;
  GstAmbientOutput& operator=(const GstAmbientOutput&) = delete;

  void change(const std::function<void(AmbientMixer&)>& edit) override;

 private:
  explicit GstAmbientOutput(GstElement* pipeline, GstElement* source);
  static void on_need_data(GstElement* source, guint length, gpointer self);
  void fill();
  void stop_if_silent();
  void stop_after_error();
  static gboolean on_bus_message(GstBus* bus, GstMessage* message, gpointer self);

  GstElement* pipeline_;
  GstElement* source_;
  std::mutex mutex_;  // the mixer, between the main thread's changes and the streaming thread
  AmbientMixer mixer_{kRate};
  std::uint64_t pushed_ = 0;  // frames since the pipeline last started, for the buffers' times
  bool running_ = false;      // main thread only
  guint bus_watch_ = 0;
  std::atomic<bool> stop_posted_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ombrel::shell

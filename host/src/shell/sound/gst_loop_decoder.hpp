#pragma once
// Decodes the embedded recordings ("/assets/<kind>-<hash>.m4a") to mono float samples at the
// output's rate with GStreamer, on a thread of its own; the answer comes back on the main thread.

#include <glib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sound/ambient_engine.hpp"

namespace ombrel::shell {

// The whole file decoded, or null when it cannot be.
Samples decode_to_mono(GBytes* file, int rate);

class GstLoopDecoder final : public LoopDecoder {
 public:
  explicit GstLoopDecoder(int rate) : rate_{rate} {}
  ~GstLoopDecoder() override;
  GstLoopDecoder(const GstLoopDecoder&) = delete;
  GstLoopDecoder& operator=(const GstLoopDecoder&) = delete;

  void decode(const std::string& kind, std::function<void(Samples)> done) override;

 private:
  int rate_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::thread> threads_;
};

}  // namespace ombrel::shell

#pragma once
// A reply port for tests: records what a command answered, and lets a test wait for an answer sent from a
// worker thread.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "commands/reply.hpp"

namespace ombrel {

class ReplyRecorder {
 public:
  // A fresh reply answering into this recorder.
  Reply reply() const { return Reply(std::make_unique<Port>(state_)); }

  // "pending", "resolved <json text>", "rejected <text>" or "abandoned"; a second answer reaching the port
  // shows as " and again".
  std::string seen() const {
    std::lock_guard lock(state_->mutex);
    return state_->seen + (state_->answers > 1 ? " and again" : "");
  }

  // Waits up to a few seconds for an answer, then reports what it has.
  std::string wait() const {
    std::unique_lock lock(state_->mutex);
    state_->answered.wait_for(lock, std::chrono::seconds(5), [this] { return state_->answers > 0; });
    return state_->seen;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable answered;
    std::string seen = "pending";
    int answers = 0;
  };

  class Port final : public ReplyPort {
   public:
    explicit Port(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void resolve(std::string json_text) override { record("resolved " + json_text); }
    void reject(std::string text) override { record("rejected " + text); }
    void abandon() override { record("abandoned"); }

   private:
    void record(std::string what) {
      std::lock_guard lock(state_->mutex);
      if (state_->answers++ == 0) state_->seen = std::move(what);
      state_->answered.notify_all();
    }
    std::shared_ptr<State> state_;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ombrel

#include "shell/runtime/main_thread_reply.hpp"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "shell/runtime/main_thread.hpp"

namespace ombrel::shell {
namespace {

class MainThreadReply final : public ReplyPort {
 public:
  explicit MainThreadReply(MessageReply reply)
      : reply_(std::make_shared<MessageReply>(std::move(reply))), main_thread_(std::this_thread::get_id()) {}

  ~MainThreadReply() override {
    // The message reply must die on the main thread too (after any answer still on its way there).
    if (!on_main_thread()) post_to_main([reply = std::move(reply_)] {});
  }
  MainThreadReply(const MainThreadReply&) = delete;
  MainThreadReply& operator=(const MainThreadReply&) = delete;

  void resolve(std::string json_text) override {
    deliver([json_text = std::move(json_text)](MessageReply& reply) { reply.resolve_json(json_text); });
  }
  void reject(std::string text) override {
    deliver([text = std::move(text)](MessageReply& reply) { reply.reject(text); });
  }
  void abandon() override {
    deliver([](MessageReply& reply) { reply.abandon(); });
  }

 private:
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  // At once on the main thread, so a synchronous command answers before anything it starts (an exit).
  void deliver(std::function<void(MessageReply&)> answer) {
    if (on_main_thread()) {
      answer(*reply_);
    } else {
      post_to_main([reply = reply_, answer = std::move(answer)] { answer(*reply); });
    }
  }

  std::shared_ptr<MessageReply> reply_;
  std::thread::id main_thread_;
};

}  // namespace

Reply main_thread_reply(MessageReply reply) {
  return Reply(std::make_unique<MainThreadReply>(std::move(reply)));
}

}  // namespace ombrel::shell

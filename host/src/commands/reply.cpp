/*
 * Lets many copies of a reply share one atomic flag, so that whichever answers first reaches the
 * port and the rest do nothing.
 */
#include "commands/reply.hpp"

#include <atomic>
#include <utility>

namespace ombrel {

struct Reply::Shared {
  explicit Shared(std::unique_ptr<ReplyPort> p) : port(std::move(p)) {}
  // Runs when the last copy is gone. After an answer or an abandon the claim fails and nothing
  // more is sent.
  ~Shared() {
    if (claim()) port->reject("no reply");
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  // True for the first answer only; a worker and the main thread may race to answer.
  bool claim() { return !answered.exchange(true); }

  std::unique_ptr<ReplyPort> port;
  std::atomic<bool> answered{false};
};

Reply::Reply(std::unique_ptr<ReplyPort> port) : shared_(std::make_shared<Shared>(std::move(port))) {}

void Reply::resolve(const Json& value) const {
  // Invalid UTF-8 is replaced because dump would otherwise throw, and by then the claim is spent,
  // so the page would get no answer at all.
  if (shared_->claim()) shared_->port->resolve(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Reply::resolve_text(std::string json_text) const {
  if (shared_->claim()) shared_->port->resolve(std::move(json_text));
}

void Reply::reject(const Error& error) const {
  if (shared_->claim()) shared_->port->reject(error.text);
}

void Reply::abandon() const {
  if (shared_->claim()) shared_->port->abandon();
}

}  // namespace ombrel

#pragma once
// How a command answers the page: exactly once, possibly later and from another thread.

#include <memory>
#include <string>

#include "core/json.hpp"
#include "core/result.hpp"

namespace ombrel {

// The page's side of one call, implemented by the shell. Receives at most one call in all, from any thread;
// the implementation delivers it where the page may be touched.
class ReplyPort {
 public:
  virtual ~ReplyPort() = default;
  virtual void resolve(std::string json_text) = 0;  // one JSON value, parsed by the page
  virtual void reject(std::string text) = 0;        // the page's promise rejects with this text
  virtual void abandon() = 0;                       // the page's promise stays pending
};

// What handlers answer through. Copies share one answer: the first counts and later ones are ignored. When
// the last copy goes unanswered (a handler, a worker or a menu dropped it) the page gets "no reply".
class Reply {
 public:
  explicit Reply(std::unique_ptr<ReplyPort> port);

  void resolve(const Json& value) const;
  // `json_text` is already one JSON value (the database writes its rows as text).
  void resolve_text(std::string json_text) const;
  void reject(const Error& error) const;
  // For a command that replaces the process: nothing is left to answer.
  void abandon() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace ombrel

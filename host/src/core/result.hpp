#pragma once
// The one outcome type of every host operation: a value, or an error whose text the page sees as it stands.

#include <string>
#include <utility>
#include <variant>

namespace ombrel {

enum class ErrorKind {
  invalid_argument,  // the caller's input was refused
  not_found,         // no such command, database or window
  not_available,     // the feature does not exist on this host (yet)
  platform,          // the windowing system or the desktop refused
  storage,           // the database or a file failed
  no_space,          // a file could not be written for want of room on its disk
};

struct Error {
  ErrorKind kind;
  std::string text;
};

// Implicit from a value or an Error, so an operation simply returns either.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only when !ok().
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// An operation that yields nothing but may fail.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Error& error() const { return error_; }

 private:
  Error error_{ErrorKind::platform, {}};
  bool ok_ = true;
};

}  // namespace ombrel

#pragma once
// A value, or the reason there is none: what a call at a module's edge returns when it can fail
// and the caller may need to say why. It replaces a bool beside a `std::string& why`, a result
// struct with a success flag, and "an empty string means success".
//
//   Result<std::filesystem::path> KeepAside(...);   return target;  or  return Error{"why"};
//   Result<void> Write(...);                        return {};      or  return Error{"why"};
//
// The error is a sentence for a log line, not a code to branch on. Reading the value of a failure
// or the error of a success is a bug of the caller: it asserts (and throws where asserts are off).
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Ember {

// The failure side; converts to a Result of any type.
struct Error {
  std::string message;
};

template <typename T>
class Result {
 public:
  // Implicit both ways, so a function returns its value or an Error as it would return either.
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error.message)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& {
    assert(ok() && "the value of a failed Result");
    return std::get<0>(state_);
  }
  T& value() & {
    assert(ok() && "the value of a failed Result");
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok() && "the value of a failed Result");
    return std::get<0>(std::move(state_));
  }
  const std::string& error() const {
    assert(!ok() && "the error of a successful Result");
    return std::get<1>(state_);
  }

 private:
  // By index, so a Result<std::string> keeps its value and its error apart.
  std::variant<T, std::string> state_;
};

template <>
class Result<void> {
 public:
  Result() = default;  // success
  Result(Error error) : error_(std::move(error.message)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  const std::string& error() const {
    assert(!ok() && "the error of a successful Result");
    return error_.value();
  }

 private:
  std::optional<std::string> error_;
};

}  // namespace Ember

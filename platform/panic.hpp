#pragma once
// The one failure that unwinds: a value that had to be a success was not.
// It carries its message and where it was raised; whoever catches it at a
// thread boundary writes the report naming the thread.
#include <exception>
#include <source_location>
#include <string>

namespace quorvane::platform {

class Panic : public std::exception {
 public:
  Panic(std::string message, std::source_location where) : message_(std::move(message)), where_(where) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }
  const std::source_location& where() const noexcept { return where_; }

 private:
  std::string message_;
  std::source_location where_;
};

// "thread '<name>' panicked at <file>:<line>:<column>:\n<message>\n"
std::string panic_report(std::string_view thread_name, const Panic& panic);

}  // namespace quorvane::platform

#include "platform/result.hpp"

namespace quorvane::platform {

// The value of a result that must be a success; an error becomes a Panic
// carrying the error's debug form and the caller's position.
template <class T, class E>
T unwrap(Result<T, E> result, std::source_location where = std::source_location::current()) {
  if (!result) throw Panic("called `Result::unwrap()` on an `Err` value: " + result.error().debug(), where);
  return std::move(result).value();
}

}  // namespace quorvane::platform

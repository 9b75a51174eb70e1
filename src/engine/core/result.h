#pragma once
// Errors as values: engine calls that can fail on data or I/O return a Result.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// What kind of error: callers that can use an incomplete answer (a path cut short, a list cut
// at the caller's capacity) tell those from plain failures by the code.
enum class ErrorCode {
    Failed,     // nothing usable came out
    Partial,    // an answer exists but does not reach what was asked (a path that ends short)
    Truncated,  // the answer did not fit the space given and was cut
};

struct Error {
    std::string message;
    ErrorCode code = ErrorCode::Failed;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    const std::string& error() const { return std::get<1>(v_).message; }
    ErrorCode code() const { return std::get<1>(v_).code; }

  private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}
    static Result Ok() { return {}; }

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_->message; }
    ErrorCode code() const { return error_->code; }

  private:
    std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace engine

#pragma once
// The error value of every core operation, and the result type that carries
// either a record or that error. Core operations never throw for an expected
// failure: they return Result<T>.

#include <string>
#include <utility>
#include <variant>

namespace quarn {

class CoreError {
  public:
    enum class Kind { Query, Manifest, Dashboard, Image };

    static constexpr Kind Query = Kind::Query;
    static constexpr Kind Manifest = Kind::Manifest;
    static constexpr Kind Dashboard = Kind::Dashboard;
    static constexpr Kind Image = Kind::Image;

    CoreError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind() const { return kind_; }
    // The text form of an error of any kind is its message, unchanged.
    const std::string& message() const { return message_; }

  private:
    Kind kind_;
    std::string message_;
};

// Either a value or a CoreError; the small subset of std::expected the core needs
// (kept as our own type so the same code builds with the clang used for fuzzing).
template <class T>
class Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(CoreError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const CoreError& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, CoreError> state_;
};

// The result of an operation that gives nothing on success.
struct Nothing {};
using Status = Result<Nothing>;

inline Status ok_status() { return Status(Nothing{}); }

}  // namespace quarn

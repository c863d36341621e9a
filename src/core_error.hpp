#pragma once
// The error value of every core operation, and the result type that carries
// either a record or that error. Core operations never throw for an expected
// failure: they return Result<T>.

#include <string>
#include <utility>

#include "expected.hpp"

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

// Either a value or a CoreError.
template <class T>
using Result = Expected<T, CoreError>;

// The result of an operation that gives nothing on success.
struct Nothing {};
using Status = Result<Nothing>;

inline Status ok_status() { return Status(Nothing{}); }

}  // namespace quarn

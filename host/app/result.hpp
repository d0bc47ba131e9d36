#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace dorven {

// The French message of a failed operation, exactly as the user will see it.
struct Failure {
    std::string message;
};

// A value or a Failure. No exception crosses a thread, the GTK loop or the command bridge:
// functions that can fail return one of these instead.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_error(std::move(failure.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() { return *m_value; }
    T const& value() const { return *m_value; }
    std::string const& error() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

// An operation that has nothing to return but may fail.
using Status = Result<std::monostate>;

inline Status success() {
    return Status{std::monostate{}};
}

} // namespace dorven

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>

namespace dorven {

// The French message of a failed operation, exactly as the user will see it.
struct Failure {
    std::string message;
};

namespace detail {

// Reading the value of a failure is a programming error: it stops the process with the message
// rather than run on with a value that does not exist.
[[noreturn]] inline void abort_on_access(std::string const& description) {
    (void)std::fprintf(stderr, "dorven::Result: %s\n", description.c_str());
    std::abort();
}

} // namespace detail

// A value or a Failure. No exception crosses a thread, the GTK loop or the command bridge:
// functions that can fail return one of these instead.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_content(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_content(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_content.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; a failure stops the process with its message.
    T& value() & {
        if (!ok())
            detail::abort_on_access("value() read on a failure: " + error());
        return std::get<0>(m_content);
    }
    T const& value() const& {
        if (!ok())
            detail::abort_on_access("value() read on a failure: " + error());
        return std::get<0>(m_content);
    }
    T&& value() && {
        if (!ok())
            detail::abort_on_access("value() read on a failure: " + error());
        return std::get<0>(std::move(m_content));
    }

    // The failure's message; the empty text for a success.
    std::string const& error() const {
        static std::string const none;
        return ok() ? none : std::get<1>(m_content).message;
    }

    // The failure itself, to pass on from a function of another result type:
    // `if (!x) return x.failure();`. A success stops the process.
    Failure failure() const& {
        if (ok())
            detail::abort_on_access("failure() read on a success");
        return std::get<1>(m_content);
    }
    Failure failure() && {
        if (ok())
            detail::abort_on_access("failure() read on a success");
        return std::get<1>(std::move(m_content));
    }

private:
    std::variant<T, Failure> m_content;
};

// An operation that has nothing to return but may fail.
using Status = Result<std::monostate>;

inline Status success() {
    return Status{std::monostate{}};
}

} // namespace dorven

#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace dorven::lan {

// Slows down guessing of secrets (PIN and password hashes at login, invitation codes at joining):
// after a few consecutive failures for one key, each further attempt is refused for a delay that
// doubles with every new failure. A success forgets the key.
class FailureThrottle {
public:
    // Milliseconds before `key` may try again; 0 when it may now.
    std::uint64_t wait_ms(std::string const& key, std::uint64_t now_ms) const;
    void record_failure(std::string const& key, std::uint64_t now_ms);
    void record_success(std::string const& key);
    // Failures recorded for `key` since its last success.
    std::uint32_t failures(std::string const& key) const;

private:
    struct Entry {
        std::uint32_t failures = 0;
        std::uint64_t blocked_until_ms = 0;
    };
    void forget_idle_entries(std::uint64_t now_ms);

    std::unordered_map<std::string, Entry> m_entries;
};

// A ceiling on failures over a sliding window, per key: once `most` failures happened within
// `window_ms`, further attempts wait until the oldest leaves the window. Success does not reset
// it, so no pattern of right and wrong answers gets around it.
class FailureWindow {
public:
    FailureWindow(std::uint32_t most, std::uint64_t window_ms);
    // Milliseconds before `key` may try again; 0 when it may now.
    std::uint64_t wait_ms(std::string const& key, std::uint64_t now_ms);
    void record_failure(std::string const& key, std::uint64_t now_ms);

private:
    void forget_old(std::deque<std::uint64_t>& failures, std::uint64_t now_ms) const;

    std::uint32_t m_most;
    std::uint64_t m_window_ms;
    std::unordered_map<std::string, std::deque<std::uint64_t>> m_failures;
};

// Whole seconds of a wait, rounded up, for the messages.
std::uint64_t seconds_to_wait(std::uint64_t wait_ms);

} // namespace dorven::lan

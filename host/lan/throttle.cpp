/*
 * Two ways of slowing repeated failures, each keyed by text and driven by the caller's `now_ms`.
 * One keeps a failure count and a blocking time per key, the other the times of recent failures.
 * Neither refuses an attempt itself: a caller asks `wait_ms` first and records the outcome
 * afterwards. No lock is taken here, so calls on one object must be serialised by the caller.
 */
#include "lan/throttle.hpp"

#include "lan/limits.hpp"

#include <algorithm>
#include <iterator>

namespace dorven::lan {

std::uint64_t FailureThrottle::wait_ms(std::string const& key, std::uint64_t now_ms) const {
    auto const found = m_entries.find(key);
    if (found == m_entries.end() || found->second.blocked_until_ms <= now_ms)
        return 0;
    return found->second.blocked_until_ms - now_ms;
}

void FailureThrottle::record_failure(std::string const& key, std::uint64_t now_ms) {
    // A known key adds no entry, so the cleanup, which walks the whole map, runs only for a new
    // key in a full map.
    if (m_entries.size() >= limits::throttle_max_entries && !m_entries.contains(key))
        forget_idle_entries(now_ms);
    Entry& entry = m_entries[key];
    ++entry.failures;
    if (entry.failures < limits::throttle_free_failures)
        return;
    // The failure that reaches `throttle_free_failures` gives 0 doublings, hence the first delay;
    // two failures later it is four times that, up to the maximum. The 30 bounds the shift however
    // long the run.
    std::uint32_t const doublings =
        std::min<std::uint32_t>(entry.failures - limits::throttle_free_failures, 30);
    std::uint64_t const delay =
        std::min(limits::throttle_first_delay_ms << doublings, limits::throttle_max_delay_ms);
    entry.blocked_until_ms = now_ms + delay;
}

void FailureThrottle::record_success(std::string const& key) {
    m_entries.erase(key);
}

std::uint32_t FailureThrottle::failures(std::string const& key) const {
    auto const found = m_entries.find(key);
    return found == m_entries.end() ? 0 : found->second.failures;
}

void FailureThrottle::forget_idle_entries(std::uint64_t now_ms) {
    // Entries still within the free failures have a `blocked_until_ms` of 0, so they go too and
    // their count restarts.
    std::erase_if(m_entries,
                  [now_ms](auto const& item) { return item.second.blocked_until_ms <= now_ms; });
    // Every entry blocks something: drop one anyway rather than grow without bound.
    if (m_entries.size() >= limits::throttle_max_entries)
        m_entries.erase(m_entries.begin());
}

FailureWindow::FailureWindow(std::uint32_t most, std::uint64_t window_ms)
    : m_most(most), m_window_ms(window_ms) {}

void FailureWindow::forget_old(std::deque<std::uint64_t>& failures, std::uint64_t now_ms) const {
    while (!failures.empty() && failures.front() + m_window_ms <= now_ms)
        failures.pop_front();
}

std::uint64_t FailureWindow::wait_ms(std::string const& key, std::uint64_t now_ms) {
    auto const found = m_failures.find(key);
    if (found == m_failures.end())
        return 0;
    forget_old(found->second, now_ms);
    if (found->second.size() < m_most)
        return 0;
    // With `m_most` 2, a window of 1000 and failures at 100 and 400, a call at 500 gives 600.
    return found->second.front() + m_window_ms - now_ms;
}

void FailureWindow::record_failure(std::string const& key, std::uint64_t now_ms) {
    if (m_failures.size() >= limits::throttle_max_entries && !m_failures.contains(key)) {
        for (auto entry = m_failures.begin(); entry != m_failures.end();) {
            forget_old(entry->second, now_ms);
            entry = entry->second.empty() ? m_failures.erase(entry) : std::next(entry);
        }
        if (m_failures.size() >= limits::throttle_max_entries)
            m_failures.erase(m_failures.begin());
    }
    std::deque<std::uint64_t>& failures = m_failures[key];
    forget_old(failures, now_ms);
    failures.push_back(now_ms);
    // Only the newest `m_most` decide the wait.
    while (failures.size() > m_most)
        failures.pop_front();
}

std::uint64_t seconds_to_wait(std::uint64_t wait_ms) {
    // 1 and 1000 both give 1, 1001 gives 2, and 0 stays 0.
    return (wait_ms + 999) / 1000;
}

} // namespace dorven::lan

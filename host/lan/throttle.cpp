#include "lan/throttle.hpp"

#include "lan/limits.hpp"

#include <algorithm>

namespace dorven::lan {

std::uint64_t FailureThrottle::wait_ms(std::string const& key, std::uint64_t now_ms) const {
    auto const found = m_entries.find(key);
    if (found == m_entries.end() || found->second.blocked_until_ms <= now_ms)
        return 0;
    return found->second.blocked_until_ms - now_ms;
}

void FailureThrottle::record_failure(std::string const& key, std::uint64_t now_ms) {
    if (m_entries.size() >= limits::throttle_max_entries && !m_entries.contains(key))
        forget_idle_entries(now_ms);
    Entry& entry = m_entries[key];
    ++entry.failures;
    if (entry.failures < limits::throttle_free_failures)
        return;
    std::uint32_t const doublings =
        std::min<std::uint32_t>(entry.failures - limits::throttle_free_failures, 30);
    std::uint64_t const delay =
        std::min(limits::throttle_first_delay_ms << doublings, limits::throttle_max_delay_ms);
    entry.blocked_until_ms = now_ms + delay;
}

void FailureThrottle::record_success(std::string const& key) {
    m_entries.erase(key);
}

void FailureThrottle::forget_idle_entries(std::uint64_t now_ms) {
    std::erase_if(m_entries,
                  [now_ms](auto const& item) { return item.second.blocked_until_ms <= now_ms; });
    // Every entry blocks something: drop one anyway rather than grow without bound.
    if (m_entries.size() >= limits::throttle_max_entries)
        m_entries.erase(m_entries.begin());
}

std::uint64_t seconds_to_wait(std::uint64_t wait_ms) {
    return (wait_ms + 999) / 1000;
}

} // namespace dorven::lan

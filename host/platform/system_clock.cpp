/*
 * Turns the system clock into an unsigned millisecond count, clamping times before the epoch
 * because -1 would wrap to 18446744073709551615.
 */
#include "platform/system_clock.hpp"

#include <chrono>

namespace dorven::platform {

std::uint64_t system_clock_ms() {
    auto const since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return since_epoch.count() < 0 ? 0 : static_cast<std::uint64_t>(since_epoch.count());
}

} // namespace dorven::platform

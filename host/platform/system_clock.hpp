#pragma once

#include <cstdint>

namespace dorven::platform {

// Milliseconds since 1970-01-01 00:00 UTC by the system clock; 0 when the clock reads earlier.
std::uint64_t system_clock_ms();

} // namespace dorven::platform

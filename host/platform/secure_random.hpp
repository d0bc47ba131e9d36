#pragma once

#include <span>

namespace dorven::platform {

// Fills `bytes` from the kernel's cryptographic random generator (getrandom). False when the
// generator cannot deliver, which callers must treat as a failure rather than use weaker bytes.
[[nodiscard]] bool fill_secure_random(std::span<unsigned char> bytes);

} // namespace dorven::platform

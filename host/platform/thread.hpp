#pragma once

#include "core/result.hpp"

#include <cstddef>
#include <functional>

namespace dorven::platform {

// Runs `work` on a new thread whose stack holds `stack_bytes`, and waits for it to finish. Fails
// only when the thread cannot be created; `work` itself must not throw.
Status run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> const& work);

} // namespace dorven::platform

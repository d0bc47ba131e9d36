#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dorven::lan {

// Milliseconds since 1970-01-01 00:00 UTC. Injected so that tests can move time.
using Clock = std::function<std::uint64_t()>;

// The instant as "YYYY-MM-DDTHH:MM:SS.mmmZ" (ISO 8601, UTC, proleptic Gregorian calendar).
std::string iso_utc_text(std::uint64_t milliseconds);

} // namespace dorven::lan

#pragma once

#include <cstddef>
#include <cstdint>

// Every limit and fixed value of the LAN collaboration server, in one place.
namespace dorven::lan::limits {

// Listening.
inline constexpr std::uint16_t default_port = 47820;
// The requested port and this many following ones are tried before the system picks one.
inline constexpr std::uint16_t extra_ports_tried = 9;
inline constexpr std::uint16_t highest_port_tried = 65534;

// Accept loop: how long one wait for a pending connection lasts (also the longest delay before a
// stop is noticed), and the pause after an accept failure other than "nothing pending".
inline constexpr int accept_poll_ms = 30;
inline constexpr int accept_failure_pause_ms = 60;

// One connection: each read and each write gives up after this long.
inline constexpr int io_timeout_ms = 5000;
inline constexpr std::size_t read_chunk_bytes = 4096;
// Reading stops once more than this many bytes have arrived without the empty line ending the head.
inline constexpr std::size_t max_head_bytes = 65535;
// A larger declared body length is cut to this.
inline constexpr std::size_t max_body_bytes = std::size_t{4} * 1024 * 1024;
// Request bodies nested deeper than this are treated as malformed, so that writing them back out
// later can never exhaust the stack.
inline constexpr std::size_t max_json_depth = 256;

// Sessions.
inline constexpr std::uint64_t session_lifetime_ms = 86'400'000;
inline constexpr std::uint64_t session_idle_ms = 300'000;
inline constexpr std::size_t token_bytes = 32;
inline constexpr std::size_t device_label_chars = 80;

// Operation ids remembered for idempotence.
inline constexpr std::size_t remembered_op_uuids = 1000;

// Slowing down guessing: after this many consecutive failures for one login identifier (or one
// peer address at joining), each further attempt is refused for a delay that starts at
// `throttle_first_delay_ms` and doubles with every further failure, up to `throttle_max_delay_ms`.
inline constexpr std::uint32_t throttle_free_failures = 5;
inline constexpr std::uint64_t throttle_first_delay_ms = 1000;
inline constexpr std::uint64_t throttle_max_delay_ms = 300'000;
// Peers tracked at joining; beyond this the entries no longer blocking anything are forgotten.
inline constexpr std::size_t throttle_max_entries = 4096;

} // namespace dorven::lan::limits

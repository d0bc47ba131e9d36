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

// Accept loop: the pause after an accept failure other than "nothing pending" (no descriptor
// left, for instance), during which the listening socket is not watched.
inline constexpr int accept_failure_pause_ms = 60;

// One connection: each wait for the peer to send or take bytes gives up after this long.
inline constexpr int io_timeout_ms = 5000;
// The whole head and body of a request must arrive within this, however the bytes trickle in.
inline constexpr int request_deadline_ms = 10'000;
// The whole answer must be taken by the peer within this; a snapshot of several megabytes over a
// weak Wi-Fi link still fits.
inline constexpr int answer_deadline_ms = 60'000;
// After a stop, connections in progress may finish for this long; then they are closed, so that
// stopping and quitting never wait on a client.
inline constexpr int stop_grace_ms = 500;
// Simultaneous connections; beyond this (or beyond the descriptors the process may open, less a
// reserve for the state file and the window) a new connection is closed at once.
inline constexpr std::size_t max_connections = 4096;
// Simultaneous connections from one peer address. A browser opens at most 6 to one server and a
// household has a handful of devices, each with its own address on the local network; 32 leaves
// room for several tabs while one hostile address can take less than 1 % of the global cap, so the
// others are still served.
inline constexpr std::size_t max_connections_per_address = 32;
// Persistent connections (RFC 9112, section 9.3): an idle connection waits this long for its next
// request, longer than a collaborator's 4-second poll, so that the poll reuses it; a connection
// serves at most this many requests, then is closed after its answer, so that no client keeps one
// forever.
inline constexpr int keep_alive_idle_ms = 15'000;
inline constexpr std::size_t max_requests_per_connection = 1000;
inline constexpr std::size_t reserved_descriptors = 64;
// Bytes of requests being received, all connections together. A connection holding less than
// `free_request_bytes` may always read (small requests always get through); beyond that it reads
// only while the total is below `max_buffered_request_bytes`, so stalled uploads cannot take
// memory without bound.
inline constexpr std::size_t free_request_bytes = 8192;
inline constexpr std::size_t max_buffered_request_bytes = std::size_t{64} * 1024 * 1024;
// Threads running the routes (the connections themselves are watched by one thread).
inline constexpr std::size_t route_threads = 4;
inline constexpr std::size_t read_chunk_bytes = 4096;
// Reading stops once more than this many bytes have arrived without the empty line ending the head.
inline constexpr std::size_t max_head_bytes = 65535;
// A larger declared body length is cut to this.
inline constexpr std::size_t max_body_bytes = std::size_t{4} * 1024 * 1024;
// JSON nested deeper than this (request bodies, snapshots, the state file) is treated as
// malformed, so that copying or writing it out later can never exhaust the stack.
inline constexpr std::size_t max_json_depth = 256;
// Levels the server wraps around a request's values when it keeps them: a record sits one level
// deeper in the state file, its journal and the snapshots the owner's page publishes back than in
// the request that brought it (`{"record":{...}}` becomes
// `{"pending_mutations":[{"record":...}]}`). Requests therefore nest at most this much less, so
// that whatever a request could store the loader reads back at the next start. The margin is wider
// than the 2 levels needed.
inline constexpr std::size_t stored_wrapping_depth = 8;
inline constexpr std::size_t max_request_json_depth = max_json_depth - stored_wrapping_depth;

// One record, as written out. A record is a few dozen short fields and notes (a few KB); this
// leaves room for long notes while keeping every collaborator's copy and every poll small.
inline constexpr std::size_t max_record_bytes = std::size_t{256} * 1024;
// Changes waiting for the owner's pull. The owner's page pulls every few seconds while sharing, so
// a long queue means the owner is away: beyond these, changes are refused until the next pull
// instead of growing the state file and every collaborator's copy without bound.
inline constexpr std::size_t max_pending_mutations = 10'000;
inline constexpr std::size_t max_pending_record_bytes = std::size_t{32} * 1024 * 1024;
// Lines appended to the state file's journal before the whole file is written again (which then
// covers them), so that logins on a long-running server do not grow the journal without bound.
inline constexpr std::size_t max_journal_lines = 2000;

// Versions and revisions the page can represent exactly (2^53 - 1, a JavaScript safe integer).
inline constexpr std::uint64_t max_version = (std::uint64_t{1} << 53) - 1;

// Sessions.
inline constexpr std::uint64_t session_lifetime_ms = 86'400'000;
inline constexpr std::uint64_t session_idle_ms = 300'000;
inline constexpr std::size_t token_bytes = 32;
inline constexpr std::size_t device_label_chars = 80;

// Operation ids remembered for idempotence.
inline constexpr std::size_t remembered_op_uuids = 1000;

// Slowing down guessing: after this many consecutive failures for one login identifier from one
// peer address (or one peer address at joining), each further attempt is refused for a delay that
// starts at `throttle_first_delay_ms` and doubles with every further failure, up to
// `throttle_max_delay_ms`.
inline constexpr std::uint32_t throttle_free_failures = 5;
inline constexpr std::uint64_t throttle_first_delay_ms = 1000;
inline constexpr std::uint64_t throttle_max_delay_ms = 300'000;
// Peers tracked at joining; beyond this the entries no longer blocking anything are forgotten.
inline constexpr std::size_t throttle_max_entries = 4096;
// Ceilings over a sliding window that no spread of peer addresses escapes: wrong invitation codes
// from all peers together (30 a minute leave a 6-digit code 450 guesses in its 15 minutes), and
// failed logins of one identifier from all peers (100 an hour).
inline constexpr std::uint32_t wrong_codes_per_window = 30;
inline constexpr std::uint64_t wrong_codes_window_ms = 60'000;
inline constexpr std::uint32_t login_failures_per_window = 100;
inline constexpr std::uint64_t login_failures_window_ms = 3'600'000;

// What one server runs with; tests shorten the times and lower the connection cap.
struct ConnectionLimits {
    int io_timeout_ms = limits::io_timeout_ms;
    int request_deadline_ms = limits::request_deadline_ms;
    int answer_deadline_ms = limits::answer_deadline_ms;
    int stop_grace_ms = limits::stop_grace_ms;
    std::size_t max_connections = limits::max_connections;
    std::size_t max_connections_per_address = limits::max_connections_per_address;
    int keep_alive_idle_ms = limits::keep_alive_idle_ms;
    std::size_t max_requests_per_connection = limits::max_requests_per_connection;
};

} // namespace dorven::lan::limits

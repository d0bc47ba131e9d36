#pragma once

#include "core/result.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The sockets of the LAN server: an owned descriptor, TCP listening and serving with timeouts, and
// the UDP probe that finds the machine's LAN address.
namespace dorven::platform {

class Socket {
public:
    Socket() = default;
    explicit Socket(int descriptor) : m_descriptor(descriptor) {}
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(Socket const&) = delete;
    Socket& operator=(Socket const&) = delete;

    int descriptor() const { return m_descriptor; }
    bool is_open() const { return m_descriptor >= 0; }
    void close();

private:
    int m_descriptor = -1;
};

// An IPv4 address in host byte order and a port.
struct Ipv4Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

std::string dotted_decimal(std::uint32_t address);
// Parses "a.b.c.d"; nothing when the text is not one.
std::optional<std::uint32_t> parse_dotted_decimal(std::string_view text);

// A TCP socket listening on all IPv4 interfaces at `port` (0: the system picks one). Fails with the
// system's description of the cause.
Result<Socket> listen_tcp(std::uint16_t port);
Result<Ipv4Endpoint> local_endpoint(Socket const& socket);
Status set_non_blocking(Socket const& socket);

// Waits up to `timeout_ms` for a connection to accept (or data to read).
bool wait_readable(Socket const& socket, int timeout_ms);

enum class AcceptOutcome { accepted, nothing_pending, failed };
struct Accepted {
    AcceptOutcome outcome = AcceptOutcome::failed;
    Socket connection; // non-blocking; reads and writes below wait with their own timeouts
    std::string peer_address;
};
Accepted accept_connection(Socket const& listener);

// Reads what arrives within `timeout_ms`: the byte count, 0 when the peer closed, nothing when the
// read failed or timed out.
std::optional<std::size_t> read_some(Socket const& socket, std::span<char> buffer, int timeout_ms);
// Writes all bytes, each wait for the peer limited to `timeout_ms`. False when abandoned.
bool write_all(Socket const& socket, std::string_view bytes, int timeout_ms);

// One descriptor watched by `wait_for_events`, and what the wait found.
struct WatchedDescriptor {
    int descriptor = -1;
    bool want_read = false;
    bool want_write = false;
    bool readable = false;
    bool writable = false;
    // Error or hang-up: the owner tries its read or write, which reports the cause.
    bool broken = false;
};
// Waits until one entry is ready or `timeout_ms` passed (-1: no limit); a signal ends the wait
// early, as a timeout does.
void wait_for_events(std::vector<WatchedDescriptor>& watched, int timeout_ms);

// One read or write that never waits, on a non-blocking socket.
enum class TransferOutcome { moved, would_block, closed, failed };
struct Transfer {
    TransferOutcome outcome = TransferOutcome::failed;
    std::size_t bytes = 0;
};
Transfer receive_now(Socket const& socket, std::span<char> buffer);
Transfer send_now(Socket const& socket, std::string_view bytes);

// Wakes a thread waiting in `wait_for_events` from another thread (an eventfd).
class Waker {
public:
    Waker();
    bool is_open() const { return m_event.is_open(); }
    int descriptor() const { return m_event.descriptor(); }
    void notify() const;
    // Clears the notifications received, once the waiting thread has woken.
    void drain() const;

private:
    Socket m_event;
};

// Raises the soft limit on open descriptors to the hard limit (a server holding many idle
// connections needs more than the usual 1,024) and answers the soft limit then in force.
std::size_t raise_descriptor_limit();

// A connected TCP client socket (used by the tests and benchmarks).
Result<Socket> connect_tcp(Ipv4Endpoint endpoint);

// The local IPv4 address the system would use to reach `target`: a UDP socket is connected to it,
// which only selects the outgoing interface; no packet is sent.
std::optional<std::uint32_t> outgoing_address_towards(Ipv4Endpoint target);

} // namespace dorven::platform

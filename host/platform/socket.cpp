/*
 * Wraps IPv4 sockets, polling and a wake-up event in owning types and plain results. Addresses and
 * ports stay in host byte order outside the system calls and are converted at that border. There
 * are two styles of transfer: `read_some` and `write_all` wait with a timeout, while `receive_now`
 * and `send_now` return at once and suit a loop built on `wait_for_events`, which a Waker can
 * interrupt from another thread. Sockets close themselves when an early return drops them.
 */
#include "platform/socket.hpp"

#include "platform/file_system.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace dorven::platform {

namespace {

sockaddr_in to_sockaddr(Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

// Must directly follow the failing call, since any later system call may replace errno.
Failure last_failure() {
    return Failure{system_error_text(errno)};
}

// Waits for `events` on one descriptor, retrying when a signal interrupts the wait.
bool wait_for(int descriptor, short events, int timeout_ms) {
    // True also covers an error or hang-up on the descriptor; the recv or send that follows
    // reports it. An interrupted wait starts again with the full timeout.
    pollfd entry{descriptor, events, 0};
    while (true) {
        int const ready = ::poll(&entry, 1, timeout_ms);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

Socket::~Socket() {
    close();
}

// The source is left with -1, so exactly one object closes the descriptor.
Socket::Socket(Socket&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

void Socket::close() {
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
}

std::string dotted_decimal(std::uint32_t address) {
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
           std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::optional<std::uint32_t> parse_dotted_decimal(std::string_view text) {
    // inet_pton needs a null-terminated string, which a view does not promise. It accepts only the
    // full four-part form, so "1.2.3" is refused.
    std::string const copy{text};
    in_addr parsed{};
    if (::inet_pton(AF_INET, copy.c_str(), &parsed) != 1)
        return std::nullopt;
    return ntohl(parsed.s_addr);
}

Result<Socket> listen_tcp(std::uint16_t port) {
    Socket socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (!socket.is_open())
        return last_failure();
    // Lets a restarted server take its port back while old connections linger in TIME_WAIT. On
    // Linux this never lets two sockets listen on one port (unlike SO_REUSEADDR on Windows).
    int const enable = 1;
    ::setsockopt(socket.descriptor(), SOL_SOCKET, SO_REUSEADDR, &enable, sizeof enable);
    // Listens on every IPv4 interface. With port 0 the kernel picks a free port, which
    // `local_endpoint` can then read back.
    sockaddr_in const address = to_sockaddr(Ipv4Endpoint{INADDR_ANY, port});
    if (::bind(socket.descriptor(), reinterpret_cast<sockaddr const*>(&address), sizeof address) !=
            0 ||
        ::listen(socket.descriptor(), SOMAXCONN) != 0)
        return last_failure();
    return socket;
}

Result<Ipv4Endpoint> local_endpoint(Socket const& socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket.descriptor(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return last_failure();
    if (address.sin_family != AF_INET)
        return Failure{system_error_text(EAFNOSUPPORT)};
    return Ipv4Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

Status set_non_blocking(Socket const& socket) {
    // The current flags are read first so that the others survive when O_NONBLOCK is added.
    int const flags = ::fcntl(socket.descriptor(), F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket.descriptor(), F_SETFL, flags | O_NONBLOCK) != 0)
        return last_failure();
    return success();
}

bool wait_readable(Socket const& socket, int timeout_ms) {
    return wait_for(socket.descriptor(), POLLIN, timeout_ms);
}

Accepted accept_connection(Socket const& listener) {
    Accepted result;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
    // requested here. The listener itself must be non-blocking for `nothing_pending` to be
    // reported; otherwise this call waits.
    int const descriptor = ::accept4(listener.descriptor(), reinterpret_cast<sockaddr*>(&peer),
                                     &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (descriptor < 0) {
        result.outcome = (errno == EAGAIN || errno == EWOULDBLOCK) ? AcceptOutcome::nothing_pending
                                                                   : AcceptOutcome::failed;
        return result;
    }
    result.outcome = AcceptOutcome::accepted;
    result.connection = Socket{descriptor};
    if (peer.sin_family == AF_INET)
        result.peer_address = dotted_decimal(ntohl(peer.sin_addr.s_addr));
    return result;
}

// Nothing means a timeout or an error, whereas 0 for a non-empty buffer means the peer has
// finished sending. The timeout applies to each wait, not to the whole call.
std::optional<std::size_t> read_some(Socket const& socket, std::span<char> buffer, int timeout_ms) {
    while (true) {
        if (!wait_for(socket.descriptor(), POLLIN, timeout_ms))
            return std::nullopt;
        ssize_t const got = ::recv(socket.descriptor(), buffer.data(), buffer.size(), 0);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // poll() can announce data that recv() then does not find; those cases go back to waiting
        // instead of failing.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return std::nullopt;
    }
}

// The timeout limits each wait for room, so a slow peer that keeps reading can make the whole call
// last longer. After false, part of the bytes may already have been sent.
bool write_all(Socket const& socket, std::string_view bytes, int timeout_ms) {
    while (!bytes.empty()) {
        if (!wait_for(socket.descriptor(), POLLOUT, timeout_ms))
            return false;
        // MSG_NOSIGNAL: a peer that went away must not raise SIGPIPE in the host.
        ssize_t const sent = ::send(socket.descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Every watched descriptor gets an entry, even an idle one, so that both vectors share the same
// index when the results are copied back.
void wait_for_events(std::vector<WatchedDescriptor>& watched, int timeout_ms) {
    std::vector<pollfd> entries;
    entries.reserve(watched.size());
    for (WatchedDescriptor const& entry : watched) {
        short events = 0;
        if (entry.want_read)
            events |= POLLIN;
        if (entry.want_write)
            events |= POLLOUT;
        // A negative descriptor is skipped by poll(): an entry that wants nothing costs nothing.
        entries.push_back(pollfd{events == 0 ? -1 : entry.descriptor, events, 0});
    }
    int const ready = ::poll(entries.data(), entries.size(), timeout_ms);
    for (std::size_t i = 0; i < watched.size(); ++i) {
        // On a timeout, a signal or a failure all the flags are cleared, so results of an earlier
        // round never linger.
        short const happened = ready > 0 ? entries[i].revents : short{0};
        watched[i].readable = (happened & POLLIN) != 0;
        watched[i].writable = (happened & POLLOUT) != 0;
        // poll() reports these conditions even when they were not asked for. They can arrive
        // together with `readable`, when the peer's last bytes are still waiting to be read.
        watched[i].broken = (happened & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }
}

// The buffer must not be empty: a zero-length recv returns 0 too and would be taken for a closed
// connection.
Transfer receive_now(Socket const& socket, std::span<char> buffer) {
    while (true) {
        ssize_t const got = ::recv(socket.descriptor(), buffer.data(), buffer.size(), 0);
        if (got > 0)
            return Transfer{TransferOutcome::moved, static_cast<std::size_t>(got)};
        if (got == 0)
            return Transfer{TransferOutcome::closed, 0};
        if (errno == EINTR)
            continue;
        return Transfer{(errno == EAGAIN || errno == EWOULDBLOCK) ? TransferOutcome::would_block
                                                                  : TransferOutcome::failed,
                        0};
    }
}

Transfer send_now(Socket const& socket, std::string_view bytes) {
    while (true) {
        // MSG_NOSIGNAL: a peer that went away must not raise SIGPIPE in the host.
        ssize_t const sent = ::send(socket.descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // The count may be smaller than the input; the caller keeps the rest for the next time the
        // socket is writable.
        if (sent >= 0)
            return Transfer{TransferOutcome::moved, static_cast<std::size_t>(sent)};
        if (errno == EINTR)
            continue;
        return Transfer{(errno == EAGAIN || errno == EWOULDBLOCK) ? TransferOutcome::would_block
                                                                  : TransferOutcome::failed,
                        0};
    }
}

// The eventfd is a counter that reads as ready while it is above zero. Being non-blocking, neither
// notifying nor draining can stall a thread.
Waker::Waker() : m_event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void Waker::notify() const {
    std::uint64_t const one = 1;
    // A full counter already means "wake up"; nothing else can go wrong worth reporting.
    [[maybe_unused]] ssize_t const written = ::write(m_event.descriptor(), &one, sizeof one);
}

// One read returns the counter and resets it to zero, so three notifications before a drain cause
// a single wake-up. Without the drain the descriptor would stay readable and polling would return
// at once each time.
void Waker::drain() const {
    std::uint64_t count = 0;
    // Nothing to read only means no notification was pending.
    [[maybe_unused]] ssize_t const got = ::read(m_event.descriptor(), &count, sizeof count);
}

// Raises the soft limit to the hard one, which needs no privilege, and returns the limit in force.
// With 1024 soft and 4096 hard it returns 4096, or 1024 if the change is refused. An unlimited
// value is reported as 1048576, so callers always get a finite number.
std::size_t raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

Result<Socket> connect_tcp(Ipv4Endpoint endpoint) {
    Socket socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (!socket.is_open())
        return last_failure();
    sockaddr_in const address = to_sockaddr(endpoint);
    if (::connect(socket.descriptor(), reinterpret_cast<sockaddr const*>(&address),
                  sizeof address) != 0)
        return last_failure();
    return socket;
}

// Connecting a datagram socket sends no packet; it only makes the kernel choose a route and with
// it a local address, which is then read back. The target therefore need not answer, but without a
// route to it the result is empty.
std::optional<std::uint32_t> outgoing_address_towards(Ipv4Endpoint target) {
    Socket socket{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    if (!socket.is_open())
        return std::nullopt;
    sockaddr_in const any = to_sockaddr(Ipv4Endpoint{INADDR_ANY, 0});
    if (::bind(socket.descriptor(), reinterpret_cast<sockaddr const*>(&any), sizeof any) != 0)
        return std::nullopt;
    sockaddr_in const address = to_sockaddr(target);
    if (::connect(socket.descriptor(), reinterpret_cast<sockaddr const*>(&address),
                  sizeof address) != 0)
        return std::nullopt;
    auto const local = local_endpoint(socket);
    if (!local)
        return std::nullopt;
    return local.value().address;
}

} // namespace dorven::platform

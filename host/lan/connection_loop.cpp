/*
 * Serves all connections from one thread that sleeps until a socket is ready, a deadline falls or
 * the waker signals. Each connection carries one request: its bytes are read into a RequestReader,
 * the request goes to the route pool, and the finished answer is written before the connection
 * closes. Route threads do not touch the connections; answers come back through the pool and are
 * matched by id. Each turn collects answers, applies deadlines, waits, then serves what is ready.
 * When `running` turns false, listening ends and open connections get a limited time to finish.
 */
#include "lan/connection_loop.hpp"

#include "lan/response.hpp"
#include "lan/route_pool.hpp"
#include "platform/socket.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dorven::lan {

namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using Milliseconds = std::chrono::milliseconds;

// Accepts taken in one turn, so that a flood of connections cannot starve the ones open.
constexpr int accepts_per_turn = 64;
// Chunks read from one connection in one turn, for the same reason.
constexpr int reads_per_turn = 16;

// Moves from reading to routing to writing, or from reading straight to writing when the request
// is refused. It does not return to reading.
struct Connection {
    enum class Phase { reading, routing, writing };

    platform::Socket socket;
    std::string peer;
    RequestReader reader;
    Phase phase = Phase::reading;
    // When the request (then the answer) began, and when bytes last moved.
    TimePoint started;
    TimePoint last_progress;
    std::string answer;
    std::size_t sent = 0;

    // Restarts both clocks, so time spent reading or routing is not charged to the answer.
    void begin_answer(std::string bytes, TimePoint now) {
        phase = Phase::writing;
        answer = std::move(bytes);
        sent = 0;
        started = now;
        last_progress = now;
    }
};

// The earlier of two limits: one moves with each transfer, the other is fixed from the start. With
// limits of 5 and 20 seconds, say, a peer sending one byte every 4 seconds passes the first but is
// cut off at 20.
std::optional<TimePoint> deadline_of(Connection const& connection,
                                     limits::ConnectionLimits const& times) {
    switch (connection.phase) {
    case Connection::Phase::reading:
        return std::min(connection.last_progress + Milliseconds(times.io_timeout_ms),
                        connection.started + Milliseconds(times.request_deadline_ms));
    case Connection::Phase::writing:
        return std::min(connection.last_progress + Milliseconds(times.io_timeout_ms),
                        connection.started + Milliseconds(times.answer_deadline_ms));
    // No deadline here: the delay is the route's, not the peer's.
    case Connection::Phase::routing:
        break;
    }
    return std::nullopt;
}

std::string bad_request_answer() {
    return serialize_response(text_response(400, plain_type, "Bad Request"), BodyPolicy::include);
}

class Loop {
public:
    Loop(platform::Socket listener, LoopSettings const& settings)
        : m_listener(std::move(listener)), m_settings(settings),
          m_routes(limits::route_threads, settings.answer, settings.waker) {}

    void run() {
        while (true) {
            TimePoint const now = SteadyClock::now();
            // Runs once, since setting m_closing_at makes the condition false. The listener is
            // closed before the callback reports it.
            if (!m_closing_at && !m_settings.running.load()) {
                m_listener.close();
                m_settings.listening_stopped();
                m_closing_at = now + Milliseconds(m_settings.connection_limits.stop_grace_ms);
            }
            if (m_closing_at && (m_connections.empty() || now >= *m_closing_at))
                break;
            // Answers are taken before the wait so that their sockets are watched for writing in
            // this same turn. Expiry precedes the report so that the count leaves out connections
            // just closed.
            take_answers(now);
            expire(now);
            report_count();
            wait(now);
            // The time is read again because the wait may have lasted up to a minute; the old
            // value would date new progress too early and shorten its deadlines.
            serve_ready(SteadyClock::now());
        }
        m_connections.clear();
        report_count();
    }

private:
    // A request complete or cut short by its deadline: routed, refused, or closed unanswered.
    void after_reading(std::uint64_t id, Connection& connection, RequestReader::Step step,
                       TimePoint now) {
        if (step == RequestReader::Step::complete) {
            connection.phase = Connection::Phase::routing;
            // The request must leave the reader before the reader is replaced, which then drops
            // any buffer it still holds.
            HttpRequest request = connection.reader.take_request();
            request.peer = connection.peer;
            connection.reader = RequestReader{};
            m_routes.submit(id, std::move(request));
        } else if (step == RequestReader::Step::refuse) {
            connection.reader = RequestReader{};
            connection.begin_answer(bad_request_answer(), now);
        } else if (step == RequestReader::Step::abandon) {
            // Queued rather than erased, because callers are iterating over the map or still hold
            // a reference into it.
            m_closed.push_back(id);
        }
    }

    void take_answers(TimePoint now) {
        for (auto& [id, bytes] : m_routes.take_finished()) {
            auto const found = m_connections.find(id);
            if (found == m_connections.end())
                continue;
            // An empty answer means the connection is to be closed without a reply.
            if (bytes.empty())
                m_connections.erase(found);
            else
                found->second.begin_answer(std::move(bytes), now);
        }
    }

    void expire(TimePoint now) {
        for (auto& [id, connection] : m_connections) {
            auto const deadline = deadline_of(connection, m_settings.connection_limits);
            if (!deadline || now < *deadline)
                continue;
            // Running out of time is handled as if the peer had stopped sending, so the reader
            // decides between routing, refusing and dropping what has arrived.
            if (connection.phase == Connection::Phase::reading)
                after_reading(id, connection, connection.reader.peer_stopped(), now);
            else
                m_closed.push_back(id);
        }
        close_finished();
    }

    // A connection may read while it holds little, or while all requests together hold less
    // than the budget.
    bool may_read(Connection const& connection) const {
        return connection.reader.buffered_bytes() < limits::free_request_bytes ||
               m_buffered < limits::max_buffered_request_bytes;
    }

    void wait(TimePoint now) {
        // The list is rebuilt each turn in a fixed order: waker, listener if watched, then
        // connections. serve_ready depends on this order, and m_watched_ids runs parallel to the
        // connection part.
        m_watched.clear();
        m_watched_ids.clear();
        m_buffered = 0;
        for (auto const& [id, connection] : m_connections) {
            if (connection.phase == Connection::Phase::reading)
                m_buffered += connection.reader.buffered_bytes();
        }
        std::optional<TimePoint> next = m_closing_at;
        auto consider = [&next](TimePoint candidate) {
            if (!next || candidate < *next)
                next = candidate;
        };
        m_watched.push_back({.descriptor = m_settings.waker.descriptor(), .want_read = true});
        m_listener_watched = m_listener.is_open() && now >= m_accept_resumes;
        // A paused listener is not watched, so the end of its pause must itself wake the loop.
        if (m_listener.is_open() && !m_listener_watched)
            consider(m_accept_resumes);
        if (m_listener_watched)
            m_watched.push_back({.descriptor = m_listener.descriptor(), .want_read = true});
        for (auto const& [id, connection] : m_connections) {
            // Deadlines count even for connections left unwatched below, so one held back by the
            // budget still expires.
            if (auto deadline = deadline_of(connection, m_settings.connection_limits))
                consider(*deadline);
            bool const reading =
                connection.phase == Connection::Phase::reading && may_read(connection);
            bool const writing = connection.phase == Connection::Phase::writing;
            // Routing and held-back connections are left out; a ready socket that nobody reads
            // would end each wait at once.
            if (!reading && !writing)
                continue;
            m_watched.push_back({.descriptor = connection.socket.descriptor(),
                                 .want_read = reading,
                                 .want_write = writing});
            m_watched_ids.push_back(id);
        }
        int timeout_ms = -1;
        if (next) {
            // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline. A
            // past deadline gives 0, and a distant one is capped at 60 seconds, which merely adds
            // a turn.
            auto const left = std::chrono::ceil<Milliseconds>(*next - now).count();
            timeout_ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, 60'000));
        }
        platform::wait_for_events(m_watched, timeout_ms);
    }

    void serve_ready(TimePoint now) {
        if (m_watched.front().readable)
            m_settings.waker.drain();
        // With the listener watched, entry 2 belongs to m_watched_ids[0]; without it, entry 1
        // does.
        std::size_t const first_connection = m_listener_watched ? 2 : 1;
        for (std::size_t i = first_connection; i < m_watched.size(); ++i) {
            platform::WatchedDescriptor const& entry = m_watched[i];
            // A broken socket is also passed on: the receive or send that follows reports the
            // failure and leads to the close.
            if (!entry.readable && !entry.writable && !entry.broken)
                continue;
            std::uint64_t const id = m_watched_ids[i - first_connection];
            // The id is still present because closing is put off until this loop ends.
            Connection& connection = m_connections.at(id);
            if (connection.phase == Connection::Phase::reading)
                read_from(id, connection, now);
            else if (connection.phase == Connection::Phase::writing)
                write_to(id, connection, now);
        }
        // Closing first frees places under the connection cap before new connections are counted
        // against it.
        close_finished();
        if (m_listener_watched && m_watched[1].readable)
            accept_pending(now);
    }

    void read_from(std::uint64_t id, Connection& connection, TimePoint now) {
        for (int turn = 0; turn < reads_per_turn; ++turn) {
            platform::Transfer const got = platform::receive_now(connection.socket, m_chunk);
            if (got.outcome == platform::TransferOutcome::would_block)
                return;
            RequestReader::Step step = RequestReader::Step::read_more;
            if (got.outcome == platform::TransferOutcome::moved) {
                connection.last_progress = now;
                // The chunk buffer is shared by all connections and is overwritten by the next
                // receive.
                step = connection.reader.feed(std::string_view{m_chunk.data(), got.bytes});
            } else {
                // An end of stream or an error does not always waste the request: the reader may
                // still find it complete or answerable.
                step = connection.reader.peer_stopped();
            }
            if (step != RequestReader::Step::read_more) {
                after_reading(id, connection, step, now);
                return;
            }
        }
    }

    // Sends once per turn. A partial send moves `sent` forward and renews the idle limit, but not
    // the limit for the whole answer.
    void write_to(std::uint64_t id, Connection& connection, TimePoint now) {
        std::string_view const rest = std::string_view{connection.answer}.substr(connection.sent);
        platform::Transfer const sent = platform::send_now(connection.socket, rest);
        if (sent.outcome == platform::TransferOutcome::would_block)
            return;
        if (sent.outcome != platform::TransferOutcome::moved) {
            m_closed.push_back(id);
            return;
        }
        connection.sent += sent.bytes;
        connection.last_progress = now;
        if (connection.sent == connection.answer.size())
            m_closed.push_back(id);
    }

    void accept_pending(TimePoint now) {
        for (int turn = 0; turn < accepts_per_turn; ++turn) {
            platform::Accepted accepted = platform::accept_connection(m_listener);
            if (accepted.outcome == platform::AcceptOutcome::nothing_pending)
                return;
            if (accepted.outcome == platform::AcceptOutcome::failed) {
                // Out of descriptors, most often: the listening socket stays ready, so it is left
                // unwatched for a moment instead of spinning on it.
                m_accept_resumes = now + Milliseconds(limits::accept_failure_pause_ms);
                return;
            }
            // Beyond the cap the connection is closed at once, unanswered.
            if (m_connections.size() >= m_settings.connection_cap)
                continue;
            Connection connection;
            connection.socket = std::move(accepted.connection);
            connection.peer = std::move(accepted.peer_address);
            connection.started = now;
            connection.last_progress = now;
            // Ids are not reused, unlike socket descriptors, so a late answer cannot reach a newer
            // connection.
            m_connections.emplace(m_next_id++, std::move(connection));
        }
    }

    void close_finished() {
        for (std::uint64_t const id : m_closed)
            m_connections.erase(id);
        m_closed.clear();
    }

    void report_count() {
        if (m_connections.size() == m_reported_count)
            return;
        m_reported_count = m_connections.size();
        m_settings.connections_changed(m_reported_count);
    }

    platform::Socket m_listener;
    // Held by reference, so the settings must outlive the loop.
    LoopSettings const& m_settings;
    std::unordered_map<std::uint64_t, Connection> m_connections;
    std::uint64_t m_next_id = 0;
    std::vector<std::uint64_t> m_closed;
    std::optional<TimePoint> m_closing_at;
    TimePoint m_accept_resumes{};
    std::size_t m_buffered = 0;
    std::size_t m_reported_count = 0;
    std::vector<platform::WatchedDescriptor> m_watched;
    std::vector<std::uint64_t> m_watched_ids;
    bool m_listener_watched = false;
    std::array<char, limits::read_chunk_bytes> m_chunk{};
    // Declared last: destroyed first, so that no route thread outlives what it reports to.
    RoutePool m_routes;
};

} // namespace

// Takes ownership of the listener and blocks until the loop has stopped and the route pool is
// destroyed.
void run_connection_loop(platform::Socket listener, LoopSettings const& settings) {
    Loop loop{std::move(listener), settings};
    loop.run();
}

} // namespace dorven::lan

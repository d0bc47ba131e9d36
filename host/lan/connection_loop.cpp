/*
 * Serves all connections of the LAN server from one thread, around a single wait on every socket
 * that has something to do. A connection goes from reading to routing to writing, then back to
 * reading if it is kept open. Route threads compute the answers: the loop hands them a request
 * under the connection's id, and takes the reply back by that id on a later turn. Connections to
 * end are queued in `m_closed` and erased by `close_finished` once the walk over them is over. A
 * stop closes the listener and leaves the requests under way a limited time to finish.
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
#include <utility>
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

// The phase decides what the loop does with the socket: watched for input while reading, for
// output while writing, and not at all while a route thread works on the request.
struct Connection {
    enum class Phase { reading, routing, writing };

    platform::Socket socket;
    std::string peer;
    RequestReader reader;
    Phase phase = Phase::reading;
    // Waiting for the next request of a persistent connection, no byte of it received yet.
    bool idle = false;
    // When the request (then the answer) began, and when bytes last moved.
    TimePoint started;
    TimePoint last_progress;
    Reply answer;
    // Counts over both pieces of the answer, `bytes` first and then the shared body.
    std::size_t sent = 0;
    // Requests taken on this connection, and bytes received after the last one (sent early).
    std::size_t requests = 0;
    std::string leftover;

    // Restarts both clocks, so that the time spent reading and routing is not taken from the time
    // allowed for sending.
    void begin_answer(Reply reply, TimePoint now) {
        phase = Phase::writing;
        answer = std::move(reply);
        sent = 0;
        started = now;
        last_progress = now;
    }
    std::size_t answer_size() const {
        return answer.bytes.size() + (answer.shared_body ? answer.shared_body->size() : 0);
    }
    // The next unsent bytes of the answer.
    std::string_view unsent() const {
        // With 200 bytes in `bytes` and `sent` at 250, the rest starts at offset 50 of the shared
        // body. Call it only while `sent` is below `answer_size()`: past `bytes`, the shared body
        // must exist.
        if (sent < answer.bytes.size())
            return std::string_view{answer.bytes}.substr(sent);
        return std::string_view{*answer.shared_body}.substr(sent - answer.bytes.size());
    }
};

std::optional<TimePoint> deadline_of(Connection const& connection,
                                     limits::ConnectionLimits const& times) {
    switch (connection.phase) {
    case Connection::Phase::reading:
        if (connection.idle)
            return connection.last_progress + Milliseconds(times.keep_alive_idle_ms);
        // The earlier of two limits. Each byte received pushes the first one back but not the
        // second, so a peer sending one byte at a time still cannot hold its place beyond
        // `request_deadline_ms`.
        return std::min(connection.last_progress + Milliseconds(times.io_timeout_ms),
                        connection.started + Milliseconds(times.request_deadline_ms));
    case Connection::Phase::writing:
        return std::min(connection.last_progress + Milliseconds(times.io_timeout_ms),
                        connection.started + Milliseconds(times.answer_deadline_ms));
    case Connection::Phase::routing:
        break;
    }
    // No deadline while routing: `expire` leaves the connection alone until its answer comes back.
    return std::nullopt;
}

Reply bad_request_answer() {
    Reply reply;
    reply.bytes =
        serialize_response(text_response(400, plain_type, "Bad Request"), BodyPolicy::include);
    return reply;
}

class Loop {
public:
    // Keeps a reference to the settings, which must therefore outlive the loop and its route
    // threads.
    Loop(platform::Socket listener, LoopSettings const& settings)
        : m_listener(std::move(listener)), m_settings(settings),
          m_routes(limits::route_threads, settings.answer, settings.waker) {}

    void run() {
        while (true) {
            TimePoint const now = SteadyClock::now();
            // `m_closing_at` is set once and never cleared, so the listener is closed and
            // `listening_stopped` called a single time.
            if (!m_closing_at && !m_settings.running.load()) {
                m_listener.close();
                m_settings.listening_stopped();
                m_closing_at = now + Milliseconds(m_settings.connection_limits.stop_grace_ms);
            }
            // A stop closes the connections waiting for a next request at once.
            if (m_closing_at) {
                // Only queued here: erasing from the map inside this loop would invalidate its
                // iterator.
                for (auto const& [id, connection] : m_connections) {
                    if (connection.phase == Connection::Phase::reading && connection.idle)
                        m_closed.push_back(id);
                }
                close_finished();
            }
            if (m_closing_at && (m_connections.empty() || now >= *m_closing_at))
                break;
            take_answers(now);
            expire(now);
            // Reported before the wait, which may last long, so that the count told outside is not
            // stale meanwhile.
            report_count();
            wait(now);
            // The clock is read again because the wait may have lasted; with the older `now`, the
            // deadlines of what is read or sent next would begin too early.
            serve_ready(SteadyClock::now());
        }
        m_connections.clear();
        m_per_address.clear();
        report_count();
    }

private:
    // A request complete or cut short by its deadline: routed, refused, or closed unanswered.
    void after_reading(std::uint64_t id, Connection& connection, RequestReader::Step step,
                       TimePoint now, bool stopped_early = false) {
        if (step == RequestReader::Step::complete) {
            connection.phase = Connection::Phase::routing;
            // Counted before the comparison below: with a limit of 100, the 100th request is the
            // one marked as the last.
            ++connection.requests;
            HttpRequest request = connection.reader.take_request();
            request.peer = connection.peer;
            // The last request allowed, or one whose end is unsure (the peer stopped sending,
            // a deadline passed): answered, then the connection closes.
            if (connection.requests >= m_settings.connection_limits.max_requests_per_connection ||
                stopped_early || m_closing_at)
                request.close_requested = true;
            // Taken out before the reader is replaced, since a new reader would lose the bytes of
            // a request sent early.
            connection.leftover = connection.reader.take_leftover();
            connection.reader = RequestReader{};
            // Runs on the loop's own thread: a slow answer here would hold up all connections.
            if (m_settings.quick_answer) {
                if (std::optional<Reply> reply = m_settings.quick_answer(request)) {
                    connection.begin_answer(std::move(*reply), now);
                    return;
                }
            }
            // Handed over by id and not by reference, so that route threads never touch a
            // `Connection`.
            m_routes.submit(id, std::move(request));
        } else if (step == RequestReader::Step::refuse) {
            connection.reader = RequestReader{};
            connection.begin_answer(bad_request_answer(), now);
        } else if (step == RequestReader::Step::abandon) {
            m_closed.push_back(id);
        }
    }

    // After a complete answer: wait for the next request, or start on one already received.
    void next_request(std::uint64_t id, Connection& connection, TimePoint now) {
        connection.phase = Connection::Phase::reading;
        connection.answer = Reply{};
        connection.sent = 0;
        connection.started = now;
        connection.last_progress = now;
        connection.idle = connection.leftover.empty();
        if (connection.idle)
            return;
        // Bytes sent early have already left the socket, so no readiness would announce them: they
        // are fed now or they would lie there until the deadline. `std::exchange` empties
        // `leftover` first, because `after_reading` may fill it again.
        RequestReader::Step const step =
            connection.reader.feed(std::exchange(connection.leftover, {}));
        if (step != RequestReader::Step::read_more)
            after_reading(id, connection, step, now);
    }

    void take_answers(TimePoint now) {
        for (auto& [id, reply] : m_routes.take_finished()) {
            auto const found = m_connections.find(id);
            if (found == m_connections.end())
                continue;
            // Closed unanswered. This also keeps an answer with nothing to send away from
            // `unsent`, which would look for a shared body.
            if (reply.bytes.empty()) {
                m_closed.push_back(id);
            } else {
                // Sent now: the socket has room for a short answer far more often than not, and
                // waiting for the next turn's poll to say so costs a round for nothing.
                found->second.begin_answer(std::move(reply), now);
                write_to(id, found->second, now);
            }
        }
        close_finished();
    }

    void expire(TimePoint now) {
        for (auto& [id, connection] : m_connections) {
            auto const deadline = deadline_of(connection, m_settings.connection_limits);
            if (!deadline || now < *deadline)
                continue;
            // A request cut short is handled as if the peer had stopped sending, and the reader
            // decides whether it can be answered, refused or dropped. An idle connection, or one
            // too slow in taking its answer, is just closed.
            if (connection.phase == Connection::Phase::reading && !connection.idle)
                after_reading(id, connection, connection.reader.peer_stopped(), now, true);
            else
                m_closed.push_back(id);
        }
        close_finished();
    }

    // A connection may read while it holds little, or while all requests together hold less
    // than the budget.
    bool may_read(Connection const& connection) const {
        // Above the budget, connections holding little go on, so small requests still get through
        // while large ones pause. A paused connection is not watched, but its deadlines keep
        // running. `m_buffered` is the total at the start of `wait` and does not follow the reads
        // of the same turn.
        return connection.reader.buffered_bytes() < limits::free_request_bytes ||
               m_buffered < limits::max_buffered_request_bytes;
    }

    void wait(TimePoint now) {
        m_watched.clear();
        m_watched_ids.clear();
        m_buffered = 0;
        // A pass of its own: `may_read` needs the whole total before the first connection is
        // judged.
        for (auto const& [id, connection] : m_connections) {
            if (connection.phase == Connection::Phase::reading)
                m_buffered += connection.reader.buffered_bytes();
        }
        std::optional<TimePoint> next = m_closing_at;
        auto consider = [&next](TimePoint candidate) {
            if (!next || candidate < *next)
                next = candidate;
        };
        // `serve_ready` relies on this order: the waker at 0, the listener at 1 if it is watched,
        // then the connections in step with `m_watched_ids`. With the listener watched, entry 5
        // belongs to id 3 of that list.
        m_watched.push_back({.descriptor = m_settings.waker.descriptor(), .want_read = true});
        m_listener_watched = m_listener.is_open() && now >= m_accept_resumes;
        // While accepting is paused, the end of the pause must end the wait, or a quiet server
        // would resume too late.
        if (m_listener.is_open() && !m_listener_watched)
            consider(m_accept_resumes);
        if (m_listener_watched)
            m_watched.push_back({.descriptor = m_listener.descriptor(), .want_read = true});
        for (auto const& [id, connection] : m_connections) {
            if (auto deadline = deadline_of(connection, m_settings.connection_limits))
                consider(*deadline);
            bool const reading =
                connection.phase == Connection::Phase::reading && may_read(connection);
            bool const writing = connection.phase == Connection::Phase::writing;
            if (!reading && !writing)
                continue;
            m_watched.push_back({.descriptor = connection.socket.descriptor(),
                                 .want_read = reading,
                                 .want_write = writing});
            m_watched_ids.push_back(id);
        }
        int timeout_ms = -1;
        if (next) {
            // Rounded up: with 0.4 ms left, rounding down would give 0 and the loop would spin
            // until the deadline. A deadline already past gives 0, and one beyond a minute only
            // costs an extra turn. Without a deadline, -1 stays.
            auto const left = std::chrono::ceil<Milliseconds>(*next - now).count();
            timeout_ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, 60'000));
        }
        platform::wait_for_events(m_watched, timeout_ms);
    }

    void serve_ready(TimePoint now) {
        // Drained before the next turn takes the answers; the other way round, the signal of an
        // answer finished in between could be swallowed and the answer left waiting.
        if (m_watched.front().readable)
            m_settings.waker.drain();
        std::size_t const first_connection = m_listener_watched ? 2 : 1;
        for (std::size_t i = first_connection; i < m_watched.size(); ++i) {
            platform::WatchedDescriptor const& entry = m_watched[i];
            // A broken socket is served too: the read or the write then meets the failure and
            // queues the connection for closing.
            if (!entry.readable && !entry.writable && !entry.broken)
                continue;
            std::uint64_t const id = m_watched_ids[i - first_connection];
            // The id is still in the map, since connections closed during this loop are only
            // queued.
            Connection& connection = m_connections.at(id);
            if (connection.phase == Connection::Phase::reading)
                read_from(id, connection, now);
            else if (connection.phase == Connection::Phase::writing)
                write_to(id, connection, now);
        }
        // Closed before accepting, so that the places freed in this turn count for the newcomers.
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
            bool stopped = false;
            if (got.outcome == platform::TransferOutcome::moved) {
                if (connection.idle) {
                    // The next request begins: its own deadline starts now.
                    connection.idle = false;
                    connection.started = now;
                }
                connection.last_progress = now;
                step = connection.reader.feed(std::string_view{m_chunk.data(), got.bytes});
            } else if (connection.idle) {
                // Closed between two requests: the normal end of a persistent connection.
                m_closed.push_back(id);
                return;
            } else {
                // An end of stream and a failed read are treated alike; the reader tells what the
                // bytes so far are worth.
                step = connection.reader.peer_stopped();
                stopped = true;
            }
            if (step != RequestReader::Step::read_more) {
                after_reading(id, connection, step, now, stopped);
                // An answer given at once goes out at once (a next request already received
                // then waits for the next turn, so that one connection cannot hold the loop).
                if (connection.phase == Connection::Phase::writing)
                    write_to(id, connection, now);
                return;
            }
        }
    }

    void write_to(std::uint64_t id, Connection& connection, TimePoint now) {
        while (true) {
            platform::Transfer const sent =
                platform::send_now(connection.socket, connection.unsent());
            // The phase stays at writing, so the next `wait` watches for room and the sending
            // resumes at `sent`.
            if (sent.outcome == platform::TransferOutcome::would_block)
                return;
            if (sent.outcome != platform::TransferOutcome::moved) {
                m_closed.push_back(id);
                return;
            }
            connection.sent += sent.bytes;
            connection.last_progress = now;
            if (connection.sent < connection.answer_size())
                continue;
            // During a stop no further request is awaited, even on a connection that was to stay
            // open.
            if (connection.answer.keep_open && !m_closing_at)
                next_request(id, connection, now);
            else
                m_closed.push_back(id);
            return;
        }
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
            // Beyond the caps the connection is closed at once, unanswered.
            if (m_connections.size() >= m_settings.connection_cap)
                continue;
            // Looked up before `peer_address` is moved away below. The count added here is taken
            // back in `close_finished`.
            std::size_t& from_peer = m_per_address[accepted.peer_address];
            if (from_peer >= m_settings.connection_limits.max_connections_per_address)
                continue;
            ++from_peer;
            Connection connection;
            connection.socket = std::move(accepted.connection);
            connection.peer = std::move(accepted.peer_address);
            connection.started = now;
            connection.last_progress = now;
            // Ids are never reused, so a late answer cannot reach another connection that came
            // after its own.
            m_connections.emplace(m_next_id++, std::move(connection));
        }
    }

    void close_finished() {
        for (std::uint64_t const id : m_closed) {
            auto const found = m_connections.find(id);
            // An id queued twice is passed over the second time, so the address is not counted
            // down twice.
            if (found == m_connections.end())
                continue;
            auto const peer = m_per_address.find(found->second.peer);
            // The entry goes with the last connection of its address (2, 1, then erased at 0);
            // otherwise the map would grow with each address ever seen.
            if (peer != m_per_address.end() && --peer->second == 0)
                m_per_address.erase(peer);
            m_connections.erase(found);
        }
        m_closed.clear();
    }

    void report_count() {
        if (m_connections.size() == m_reported_count)
            return;
        m_reported_count = m_connections.size();
        m_settings.connections_changed(m_reported_count);
    }

    platform::Socket m_listener;
    LoopSettings const& m_settings;
    std::unordered_map<std::uint64_t, Connection> m_connections;
    std::unordered_map<std::string, std::size_t> m_per_address;
    std::uint64_t m_next_id = 0;
    std::vector<std::uint64_t> m_closed;
    std::optional<TimePoint> m_closing_at;
    TimePoint m_accept_resumes{};
    std::size_t m_buffered = 0;
    std::size_t m_reported_count = 0;
    std::vector<platform::WatchedDescriptor> m_watched;
    std::vector<std::uint64_t> m_watched_ids;
    bool m_listener_watched = false;
    // One buffer for all connections: the reader gets a view that the next receive overwrites, so
    // it must keep its own copy of what it needs.
    std::array<char, limits::read_chunk_bytes> m_chunk{};
    // Declared last: destroyed first, so that no route thread outlives what it reports to.
    RoutePool m_routes;
};

} // namespace

// Returns only after `running` has turned false and the connections have ended or the grace time
// is over; `settings` must stay alive until then.
void run_connection_loop(platform::Socket listener, LoopSettings const& settings) {
    Loop loop{std::move(listener), settings};
    loop.run();
}

} // namespace dorven::lan

#include "lan/lan_commands.hpp"
#include "lan/server.hpp"
#include "lan_test_support.hpp"
#include "platform/socket.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace dorven::lan {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using SteadyClock = std::chrono::steady_clock;

constexpr platform::Ipv4Endpoint loopback(std::uint16_t port) {
    return {0x7F000001, port};
}

// Waits, for at most `bound`, until the server holds exactly `count` connections.
bool wait_for_open_connections(LanServer& server, std::size_t count,
                               std::chrono::seconds bound = 10s) {
    auto const deadline = SteadyClock::now() + bound;
    while (server.open_connections() != count) {
        if (SteadyClock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Sends `bytes` one at a time, one every `pause`, until all are sent or the server closes the
// connection; answers how many were sent. Bounded by the length of `bytes`.
std::size_t trickle(platform::Socket const& socket, std::string_view bytes,
                    std::chrono::milliseconds pause) {
    for (std::size_t sent = 0; sent < bytes.size(); ++sent) {
        if (!platform::write_all(socket, bytes.substr(sent, 1), 1000))
            return sent;
        std::this_thread::sleep_for(pause);
    }
    return bytes.size();
}

// Reads until the server closes the connection (or `bound` passes); answers what arrived.
std::string read_until_closed(platform::Socket const& socket, std::chrono::seconds bound = 15s) {
    std::string received;
    std::array<char, 4096> chunk{};
    auto const deadline = SteadyClock::now() + bound;
    while (SteadyClock::now() < deadline) {
        auto const got = platform::read_some(socket, chunk, 1000);
        if (got && *got == 0)
            break;
        if (got)
            received.append(chunk.data(), *got);
    }
    return received;
}

// A published record far larger than what the loopback socket buffers hold, so that an answer
// carrying it cannot be written unless the peer reads.
void publish_large_record(LoopbackServer& server) {
    Json snapshot = testing::sample_snapshot(server.clock().now());
    snapshot["tables"]["budget_bac"] =
        Json::array({{{"id", "r1"}, {"notes", std::string(24 * 1024 * 1024, 'x')}}});
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), compact(snapshot)).ok());
}

platform::Socket ask_for_snapshot(std::uint16_t port, std::string const& token) {
    auto client = platform::connect_tcp(loopback(port));
    EXPECT_TRUE(client.ok());
    if (!client)
        return {};
    EXPECT_TRUE(platform::write_all(
        client.value(),
        "GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Bearer " + token + "\r\n\r\n", 1000));
    return std::move(client.value());
}

enum class Reading { never, slowly };

class UnreadAnswer : public ::testing::TestWithParam<Reading> {};

TEST_P(UnreadAnswer, IsAbandonedAtItsDeadline) {
    limits::ConnectionLimits times;
    times.io_timeout_ms = 500;
    times.answer_deadline_ms = 1500;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", times};
    publish_large_record(server);
    platform::Socket const client = ask_for_snapshot(server.port(), server.login("lecteur"));
    ASSERT_TRUE(wait_for_open_connections(server.runtime().server(), 1));
    // A slow reader takes a little well within every single wait, and never the whole answer.
    std::atomic<bool> reading{GetParam() == Reading::slowly};
    std::thread reader{[&] {
        std::array<char, 1024> chunk{};
        for (int i = 0; i < 300 && reading.load(); ++i) {
            (void)platform::read_some(client, chunk, 50);
            std::this_thread::sleep_for(50ms);
        }
    }};
    bool const abandoned = wait_for_open_connections(server.runtime().server(), 0, 12s);
    reading.store(false);
    reader.join();
    EXPECT_TRUE(abandoned) << "the answer kept its connection open";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadAnswer, ::testing::Values(Reading::never, Reading::slowly),
                         [](auto const& info) {
                             return info.param == Reading::never ? "NeverRead" : "ReadSlowly";
                         });

struct TrickleCase {
    std::string name;
    std::string head;    // sent at once
    std::string trickle; // then one byte every 100 ms
    std::string answer;  // start of what the server sends back; empty: closed unanswered
};

class TricklingRequest : public ::testing::TestWithParam<TrickleCase> {};

TEST_P(TricklingRequest, IsCutAtTheRequestDeadline) {
    limits::ConnectionLimits times;
    times.request_deadline_ms = 1000;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", times};
    auto client = platform::connect_tcp(loopback(server.port()));
    ASSERT_TRUE(client.ok());
    ASSERT_TRUE(platform::write_all(client.value(), GetParam().head, 1000));
    // Each byte comes well within the read timeout; only a deadline for the whole request ends
    // this. Two hundred bytes bound the test.
    std::size_t const sent = trickle(client.value(), GetParam().trickle, 100ms);
    EXPECT_LT(sent, GetParam().trickle.size()) << "the server waited for every byte";
    std::string const answer = read_until_closed(client.value());
    EXPECT_TRUE(answer.starts_with(GetParam().answer)) << answer;
    if (GetParam().answer.empty()) {
        EXPECT_EQ(answer, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TricklingRequest,
    ::testing::Values(TrickleCase{"Head", "GET /api/wifi/info HTTP/1.1\r\n",
                                  "X-Slow: " + std::string(200, 'a'), ""},
                      // The body that arrived is routed, as after a read timeout.
                      TrickleCase{"Body",
                                  "POST /api/wifi/login HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{}",
                                  std::string(200, ' '), "HTTP/1.1 401 Unauthorized\r\n"}),
    [](auto const& info) { return info.param.name; });

TEST(IdleConnections, AThousandHeldOpenLeaveTheServerAnswering) {
    // The usual soft limit: the server raises it to the hard one, or these connections alone
    // would use up the descriptors of this process (clients and server share it here).
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 2600)
        GTEST_SKIP() << "the hard descriptor limit is below what this test holds";
    rlimit lowered = limit;
    lowered.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    LoopbackServer server;
    std::vector<platform::Socket> idle;
    for (int i = 0; i < 1000; ++i) {
        // From 40 addresses (127.0.0.2 and on), each within its share of the connections.
        auto client =
            testing::connect_from(0x7F000002 + static_cast<std::uint32_t>(i / 25), server.port());
        ASSERT_TRUE(client.ok()) << "connection " << i << ": " << client.error();
        ASSERT_TRUE(platform::write_all(client.value(), "G", 1000));
        idle.push_back(std::move(client.value()));
    }
    ASSERT_TRUE(wait_for_open_connections(server.runtime().server(), 1000));
    auto const asked = SteadyClock::now();
    EXPECT_EQ(server.get("/api/wifi/info").status, 200);
    // Generous: the fault this shows is an answer that never comes.
    EXPECT_LT(SteadyClock::now() - asked, 15s);
}

TEST(IdleConnections, BeyondTheCapNewConnectionsAreClosedAtOnce) {
    limits::ConnectionLimits cap;
    cap.max_connections = 4;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", cap};
    std::vector<platform::Socket> idle;
    for (int i = 0; i < 4; ++i) {
        auto client = platform::connect_tcp(loopback(server.port()));
        ASSERT_TRUE(client.ok());
        idle.push_back(std::move(client.value()));
    }
    ASSERT_TRUE(wait_for_open_connections(server.runtime().server(), 4));
    auto extra = platform::connect_tcp(loopback(server.port()));
    ASSERT_TRUE(extra.ok());
    std::array<char, 64> chunk{};
    // Closed by the server (0 bytes), not left waiting until the read gives up.
    EXPECT_EQ(platform::read_some(extra.value(), chunk, 5000), std::optional<std::size_t>{0});
    idle.clear();
    ASSERT_TRUE(wait_for_open_connections(server.runtime().server(), 0));
    EXPECT_EQ(server.get("/api/wifi/info").status, 200);
}

TEST(Stopping, FinishesWithinASecondWhateverTheClientsDo) {
    limits::ConnectionLimits times;
    auto server = std::make_unique<LoopbackServer>(std::nullopt, "/nonexistent-dorven-dist", times);
    publish_large_record(*server);
    std::uint16_t const port = server->port();
    platform::Socket const unread = ask_for_snapshot(port, server->login("lecteur"));
    auto idle = platform::connect_tcp(loopback(port));
    auto trickling = platform::connect_tcp(loopback(port));
    ASSERT_TRUE(idle.ok() && trickling.ok());
    // At most 30 seconds of one byte every 100 ms, or until the server lets go.
    std::thread trickler{
        [&] { (void)trickle(trickling.value(), "GET /" + std::string(300, 'a'), 100ms); }};
    ASSERT_TRUE(wait_for_open_connections(server->runtime().server(), 3));

    auto const stopped = SteadyClock::now();
    arreter_serveur_wifi(server->runtime());
    // Stopping sharing closes the listening socket at once, without waiting for anything.
    bool refused = false;
    while (!refused && SteadyClock::now() - stopped < 2s) {
        refused = !platform::connect_tcp(loopback(port)).ok();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(refused) << "still accepting after the stop";
    server.reset();
    auto const took = SteadyClock::now() - stopped;
    trickler.join();
    // The grace of half a second, with room for sanitizers on a loaded machine; the fault this
    // shows is a stop waiting as long as the clients please (30 s of trickling, a 60 s write
    // deadline) or for a large answer to be written out.
    EXPECT_LT(took, 3s);
}

} // namespace
} // namespace dorven::lan

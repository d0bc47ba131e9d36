/*
 * Runs the server on real loopback sockets and checks which port it takes, how it stops and
 * restarts, and what it answers to raw requests. The port tests hold ten consecutive ports open
 * themselves and release one, so that the outcome does not depend on what else the machine runs.
 * The other tests start a LoopbackServer and talk to the port it reports. Stopping takes two steps
 * here: arreter_serveur_wifi asks for it, and wait_for_accept_loop must return before a test may
 * rely on the listener being gone.
 */
#include "assets/embedded_assets.hpp"
#include "lan/lan_commands.hpp"
#include "lan/server.hpp"
#include "lan_test_support.hpp"
#include "platform/socket.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dorven::lan {
namespace {

using testing::LoopbackServer;

// Consecutive ports held open by this test, so that no parallel test or other checkout on the
// machine takes one between the search and its use.
struct PortBlock {
    // Zero means that no block was found; the tests assert on it before they use the ports.
    std::uint16_t base = 0;
    std::vector<platform::Socket> held; // held[i] listens on base + i

    // Frees one port of the block for the server under test.
    void release(std::uint16_t port) { held.at(port - base).close(); }
};

// Searches below the system's ephemeral range (Linux: from 32768), where client sockets never land,
// starting at a place derived from the process id so that parallel runs seldom meet; a port
// another process holds only moves the search on.
PortBlock hold_port_block(std::uint16_t count) {
    // The search covers ports 20000 to 31999, and so ends below 32768.
    constexpr std::uint32_t first = 20'000;
    constexpr std::uint32_t span = 12'000;
    // The factor spreads neighbouring process ids: 1000 gives 97000 % 12000 = 1000 and 1001 gives
    // 1097, so two runs started together begin 97 ports apart, well beyond a block of ten.
    std::uint32_t const start = static_cast<std::uint32_t>(::getpid()) * 97U % span;
    for (std::uint32_t tried = 0; tried < span; tried += count) {
        PortBlock block;
        // The remainder is taken by span - count so that the end of the block stays in range too.
        // With ten ports the highest base is 20000 + 11989 = 31989 and the last port 31998.
        block.base = static_cast<std::uint16_t>(first + (start + tried) % (span - count));
        for (std::uint32_t port = block.base; port < block.base + count; ++port) {
            auto listener = platform::listen_tcp(static_cast<std::uint16_t>(port));
            // One taken port spoils the whole block, since the ports must be consecutive. The size
            // check below then fails and the search moves on by count ports.
            if (!listener)
                break;
            block.held.push_back(std::move(listener.value()));
        }
        if (block.held.size() == count)
            return block;
    }
    // The default block has base 0 and holds nothing, which is how the caller learns that the
    // search failed.
    return {};
}

// Waits, for at most five seconds, until the server has accepted `count` connections.
bool wait_for_open_connections(LanServer& server, std::size_t count) {
    // The steady clock is not moved by changes to the system time, so the limit holds even if the
    // clock is set during the wait.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.open_connections() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Starts the server and returns its status as JSON. A failure is recorded with EXPECT because
// ASSERT cannot be used in a function that returns a value; the test then goes on with a null
// value.
Json start(WifiRuntime& runtime, assets::AssetTable const& assets, std::uint16_t port) {
    auto const answer = demarrer_serveur_wifi(runtime, assets, port, "{}");
    EXPECT_TRUE(answer.ok()) << answer.error();
    return answer.ok() ? Json::parse(answer.value()) : Json{};
}

// Port 0 selects the default range from 47820 to 47829. Near the top the list gets shorter instead
// of wrapping: 65530 leaves five candidates because 65535 itself is not used, and asking for 65535
// leaves none.
TEST(PortChoice, TriesTheRequestedPortAndTheNextNineUpToTheLastUsablePort) {
    EXPECT_EQ(candidate_ports(0).front(), 47820);
    EXPECT_EQ(candidate_ports(0).back(), 47829);
    EXPECT_EQ(candidate_ports(65530),
              (std::vector<std::uint16_t>{65530, 65531, 65532, 65533, 65534}));
    EXPECT_TRUE(candidate_ports(65535).empty());
}

TEST(PortChoice, TakenPortMovesToTheNextOneAndAllTakenToTheSystemsChoice) {
    PortBlock block = hold_port_block(10);
    std::uint16_t const base = block.base;
    ASSERT_NE(base, 0);
    assets::AssetTable const assets = LoopbackServer::page();
    {
        // The block keeps `base` taken; the next port is the first free one.
        block.release(base + 1);
        // This runtime lives only in the inner block, so its port is free again before the test
        // takes it back below.
        WifiRuntime runtime{RuntimeOptions{}};
        Json const status = start(runtime, assets, base);
        EXPECT_EQ(status["port"], base + 1);
        EXPECT_EQ(status["actif"], true);
        EXPECT_EQ(status["url_base"],
                  "http://" + status["ip"].get<std::string>() + ":" + std::to_string(base + 1));
    }
    // With this port taken back, the ten candidates from base to base + 9 are taken, and a start
    // can only succeed on a port the system picks outside that range.
    auto retaken = platform::listen_tcp(base + 1);
    ASSERT_TRUE(retaken.ok()) << retaken.error();
    WifiRuntime runtime{RuntimeOptions{}};
    Json const status = start(runtime, assets, base);
    int const port = status["port"].get<int>();
    EXPECT_TRUE(port < base || port >= base + 10) << port;
    EXPECT_GT(port, 0);
}

TEST(ServerLifecycle, StopsWithinOnePollingIntervalAndRestartsOnTheSamePort) {
    assets::AssetTable const assets = LoopbackServer::page();
    PortBlock block = hold_port_block(10);
    std::uint16_t const base = block.base;
    ASSERT_NE(base, 0);
    // The other nine stay taken: a restart can only find `base` again or leave the block.
    block.release(base);
    WifiRuntime runtime{RuntimeOptions{}};
    Json const first = start(runtime, assets, base);
    std::uint16_t const port = first["port"].get<std::uint16_t>();
    EXPECT_EQ(testing::http_get(port, "/api/wifi/info").status, 200);

    arreter_serveur_wifi(runtime);
    // Position 1 is right after the opening brace, so this also checks that "actif" is the first
    // member of the text.
    EXPECT_EQ(etat_serveur_wifi(runtime).find("\"actif\":false"), 1u);
    EXPECT_NE(etat_serveur_wifi(runtime).find("\"url_base\":\"\""), std::string::npos);
    // Without this wait the connection attempt below could still reach a listener that is about to
    // close.
    runtime.server().wait_for_accept_loop();
    EXPECT_FALSE(platform::connect_tcp({0x7F000001, port}).ok());

    Json const second = start(runtime, assets, base);
    // Getting the same port back shows that the stopped server really let go of it, since the nine
    // ports after it are still held by the block.
    EXPECT_EQ(second["port"], port);
    EXPECT_EQ(testing::http_get(port, "/api/wifi/info").status, 200);
    // A start while running only reports the status.
    EXPECT_EQ(start(runtime, assets, base)["port"], port);
}

TEST(ServerLifecycle, StoppingLetsAConnectionInProgressFinish) {
    LoopbackServer server;
    auto client = platform::connect_tcp({0x7F000001, server.port()});
    ASSERT_TRUE(client.ok());
    // Only the request line is sent, so the server has a connection but no complete head and must
    // go on reading.
    ASSERT_TRUE(platform::write_all(client.value(), "GET /api/wifi/info HTTP/1.1\r\n", 1000));
    // The connection must be in the server's hands, not in the listening queue, when it stops.
    ASSERT_TRUE(wait_for_open_connections(server.runtime().server(), 1));
    arreter_serveur_wifi(server.runtime());
    server.runtime().server().wait_for_accept_loop();
    // This "\r\n" is the empty line that completes the head. It is sent after the accept loop has
    // ended, so the answer can only come from the connection accepted earlier.
    ASSERT_TRUE(platform::write_all(client.value(), "\r\n", 1000));
    std::string received;
    std::array<char, 4096> chunk{};
    // Zero bytes mean that the server closed its side. A failed or timed-out read ends the loop as
    // well, and the check below then judges what had arrived.
    while (auto got = platform::read_some(client.value(), chunk, 5000)) {
        if (*got == 0)
            break;
        received.append(chunk.data(), *got);
    }
    EXPECT_TRUE(received.starts_with("HTTP/1.1 200 OK\r\n")) << received;
}

// Ten body bytes are declared and only four are sent, "{}" and two spaces. After the timeout the
// partial body goes to the login route, where the spaces are harmless to JSON, and the 401 with
// its message shows that the route itself answered. The time has only a lower bound, so a slow
// machine does not fail the test.
TEST(RequestReading, PartialBodyIsRoutedAfterTheReadTimeout) {
    LoopbackServer server;
    auto const started = std::chrono::steady_clock::now();
    auto const answer = testing::send_raw(
        server.port(), "POST /api/wifi/login HTTP/1.1\r\nContent-Length: 10\r\n\r\n{}  ");
    auto const waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json()["erreur"], "Identifiant introuvable sur l'appareil maître.");
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
}

// Neither first line has the two words a request line needs. The empty head means that not even a
// status line came back, unlike a request with unclear framing, which gets a 400.
TEST(RequestReading, MalformedRequestsAreClosedUnanswered) {
    LoopbackServer server;
    EXPECT_EQ(testing::send_raw(server.port(), "GARBAGE\r\n\r\n").head, "");
    EXPECT_EQ(testing::send_raw(server.port(), "\r\n\r\n").head, "");
}

// The type is matched between its header name and the line end, so it must be the full value,
// charset included.
struct AnswerCase {
    std::string name;
    std::string raw;
    int status;
    std::string type;
    std::string body; // "*" : not compared
};

class ServerAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ServerAnswers, FollowTheRouteTable) {
    // The folder is declared before the server and therefore destroyed after it, so the files
    // exist for as long as the server may read them.
    testing::TemporaryFolder root;
    std::filesystem::create_directory(root.path() / "dist");
    std::filesystem::create_directory(root.path() / "dist" / "sub");
    std::ofstream{root.path() / "dist" / "extra.css"} << "body{}";
    // This file really exists one level above the served folder. A path that escaped from "dist"
    // would find it and answer 200, which is what gives the 404 of the traversal cases its
    // meaning.
    std::ofstream{root.path() / "secret.txt"} << "secret";
    LoopbackServer server{std::nullopt, (root.path() / "dist").string()};
    auto const answer = testing::send_raw(server.port(), GetParam().raw);
    EXPECT_EQ(answer.status, GetParam().status) << answer.head << answer.body;
    EXPECT_NE(answer.head.find("\r\nContent-Type: " + GetParam().type + "\r\n"), std::string::npos)
        << answer.head;
    // A refused head leaves the connection's framing unsure: it closes after the 400.
    std::string const connection = GetParam().status == 400 ? "close" : "keep-alive";
    // Matching the two headers together with the empty line also requires them to be the last
    // ones, in this order.
    EXPECT_NE(
        answer.head.find("\r\nCache-Control: no-store\r\nConnection: " + connection + "\r\n\r\n"),
        std::string::npos);
    if (GetParam().body != "*") {
        EXPECT_EQ(answer.body, GetParam().body);
    }
}

// The expected page in full, with the meta element that marks it as served by the Wi-Fi host.
// Several cases share it because unlike paths get the same page.
std::string const marked_page = "<!doctype html><html><head><title>DORVEN</title><meta "
                                "name=\"dorven-wifi-host\" content=\"1\" /></head><body></body>"
                                "</html>";

// A path without a file name, such as "/modules/budget", gets the page, while one that names a
// file must find it, so "/absent.png" gives 404. The encoded "%2e" forms get the same 404 as plain
// dots. The last two cases carry the reader's refusal through to a 400 answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerAnswers,
    ::testing::Values(
        AnswerCase{
            "Info", "GET /api/wifi/info HTTP/1.1\r\n\r\n", 200, "application/json; charset=utf-8",
            R"({"app_nom":"DORVEN","app_version":"1.2.0","mode_principal":true,"revision":2,"structure_nom":"Lycée Test"})"},
        AnswerCase{"PostInfo", "POST /api/wifi/info HTTP/1.1\r\n\r\n", 405, "text/plain",
                   "Method Not Allowed"},
        AnswerCase{"Options", "OPTIONS /api/wifi/mutate HTTP/1.1\r\n\r\n", 204, "text/plain", ""},
        AnswerCase{"InvitationLink", "GET /rejoindre-equipe?invite=123456 HTTP/1.1\r\n\r\n", 200,
                   "text/html; charset=utf-8", marked_page},
        AnswerCase{"PageRoute", "GET /modules/budget HTTP/1.1\r\n\r\n", 200,
                   "text/html; charset=utf-8", marked_page},
        AnswerCase{"ApiPathWithGet", "GET /api/wifi/login HTTP/1.1\r\n\r\n", 200,
                   "text/html; charset=utf-8", marked_page},
        AnswerCase{"HeadHasNoBody", "HEAD / HTTP/1.1\r\n\r\n", 200, "text/html; charset=utf-8", ""},
        AnswerCase{"EmbeddedFile", "GET /assets/app.js?v=2 HTTP/1.1\r\n\r\n", 200,
                   std::string{assets::mime_type_for("assets/app.js")}, "console.log('page');"},
        AnswerCase{"FallbackFolderFile", "GET /extra.css HTTP/1.1\r\n\r\n", 200,
                   "text/css; charset=utf-8", "body{}"},
        AnswerCase{"Traversal", "GET /../secret.txt HTTP/1.1\r\n\r\n", 404, "text/plain",
                   "Not Found"},
        AnswerCase{"EncodedTraversal", "GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n", 404, "text/plain",
                   "Not Found"},
        AnswerCase{"DotsInName", "GET /a/..b.png HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        AnswerCase{"UnknownFile", "GET /absent.png HTTP/1.1\r\n\r\n", 404, "text/plain",
                   "Not Found"},
        AnswerCase{"FolderAsDot", "GET /sub/. HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        AnswerCase{"EncodedDot", "GET /%2e HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        AnswerCase{"ConflictingLengths",
                   "POST /api/wifi/login HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: "
                   "20\r\n\r\n{}",
                   400, "text/plain", "Bad Request"},
        AnswerCase{"TransferEncoding",
                   "POST /api/wifi/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}"
                   "\r\n0\r\n\r\n",
                   400, "text/plain", "Bad Request"}),
    [](auto const& info) { return info.param.name; });

TEST(ServerAnswers, HeadCarriesTheLengthOfTheGetBody) {
    LoopbackServer server;
    auto const head = testing::send_raw(server.port(), "HEAD / HTTP/1.1\r\n\r\n");
    auto const get = testing::send_raw(server.port(), "GET / HTTP/1.1\r\n\r\n");
    // The whole heads are compared, not just the lengths. The check after it ties the length to
    // the body really received; without it, the same wrong length in both answers would pass.
    EXPECT_EQ(head.head, get.head);
    EXPECT_NE(get.head.find("Content-Length: " + std::to_string(get.body.size())),
              std::string::npos);
}

} // namespace
} // namespace dorven::lan

/*
 * Checks over real loopback sockets how the LAN server keeps, shares and closes its connections,
 * and how it serves the snapshot and the page files. Most tests start a LoopbackServer, write raw
 * HTTP text and take the answers off the socket with testing::read_answer, which leaves surplus
 * bytes in a string that must stay with its connection. Close behaviour is observed from the
 * client's side, as a read that gives 0 bytes. Two tests work without sockets: one calls
 * snapshot_route on a hand-built WifiState to compare body pointers, the other calls the
 * If-None-Match comparison directly.
 */
#include "lan/lan_commands.hpp"
#include "lan/mutations.hpp"
#include "lan/page_files.hpp"
#include "lan/server.hpp"
#include "lan/snapshot_answer.hpp"
#include "lan_test_support.hpp"
#include "platform/socket.hpp"

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace dorven::lan {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

constexpr std::uint32_t loopback_address = 0x7F000001;

// A failed connection is recorded with EXPECT because ASSERT needs a function returning void. The
// caller then gets an empty Socket, and its own check on the first write stops the test.
platform::Socket connect(std::uint16_t port) {
    auto client = platform::connect_tcp({loopback_address, port});
    EXPECT_TRUE(client.ok());
    return client ? std::move(client.value()) : platform::Socket{};
}

// The extra text goes in just before the blank line that ends the head, so it must be whole header
// lines, each with its own CRLF.
std::string info_request(std::string const& extra = "") {
    return "GET /api/wifi/info HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// The server closed the connection: a read gives 0 bytes rather than waiting.
bool closed_by_server(platform::Socket const& socket, int wait_ms = 5000) {
    std::array<char, 256> chunk{};
    // Only a successful read of 0 bytes compares equal. An empty optional gives false, and so do
    // received bytes, which is how an unwanted further answer is noticed.
    return platform::read_some(socket, chunk, wait_ms) == std::optional<std::size_t>{0};
}

TEST(PersistentConnections, ServeRequestsOneAfterTheOtherUntilTheClientAsksToClose) {
    LoopbackServer server;
    platform::Socket const client = connect(server.port());
    // One read may bring more than one answer, so the same string is passed to each read on this
    // connection.
    std::string pending;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(platform::write_all(client, info_request(), 1000));
        auto const answer = testing::read_answer(client, pending);
        ASSERT_EQ(answer.status, 200) << i;
        EXPECT_NE(answer.head.find("\r\nConnection: keep-alive\r\n"), std::string::npos);
        EXPECT_EQ(answer.json()["mode_principal"], true);
    }
    ASSERT_TRUE(platform::write_all(client, info_request("Connection: close\r\n"), 1000));
    auto const last = testing::read_answer(client, pending);
    EXPECT_EQ(last.status, 200);
    EXPECT_NE(last.head.find("\r\nConnection: close\r\n"), std::string::npos);
    EXPECT_TRUE(closed_by_server(client));
    // The connection's thread counts itself out just after closing the socket.
    auto const deadline = std::chrono::steady_clock::now() + 3s;
    // The loop also ends silently when the 3 seconds are up, so the check after it is what
    // decides.
    while (server.runtime().server().open_connections() != 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(server.runtime().server().open_connections(), 0u);
}

TEST(PersistentConnections, TheServersDescriptionFollowsWhatThePageAndCollaboratorsChange) {
    LoopbackServer server;
    platform::Socket const client = connect(server.port());
    std::string pending;
    // Each call reuses the one open connection, so a description kept from an earlier request on
    // it would show up as a stale answer.
    auto info = [&] {
        EXPECT_TRUE(platform::write_all(client, info_request(), 1000));
        return testing::read_answer(client, pending).json();
    };
    Json const before = info();
    EXPECT_EQ(before["structure_nom"], "Lycée Test");
    // The whole object is compared, revision included: asking must not itself count as a change.
    EXPECT_EQ(info(), before);

    Json snapshot = testing::sample_snapshot(server.clock().now());
    snapshot["structure"]["nomOrganisme"] = "Lycée Renommé";
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), compact(snapshot)).ok());
    Json const renamed = info();
    EXPECT_EQ(renamed["structure_nom"], "Lycée Renommé");

    std::string const token = server.login("gestion");
    Json const change{{"type", "upsert"},
                      {"table", "budget_bac"},
                      {"op_uuid", "op-info"},
                      {"record", {{"id", "r-info"}, {"libelle", "Calculatrice"}}}};
    auto const accepted = server.post("/api/wifi/mutate", change, token);
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    Json const changed = info();
    // Only growth is required, not a step of one, so the test does not depend on how many
    // revisions a mutation takes.
    EXPECT_GT(changed["revision"].get<std::uint64_t>(), renamed["revision"].get<std::uint64_t>());
    EXPECT_EQ(changed["structure_nom"], "Lycée Renommé");
}

TEST(PersistentConnections, AnswerRequestsSentTogetherInOrder) {
    LoopbackServer server;
    std::string const token = server.login("gestion");
    platform::Socket const client = connect(server.port());
    std::string const body = R"({"identifiant":"inconnu"})";
    // All three requests leave in one write. The login body is 25 bytes long, so the server must
    // take exactly 25 bytes after the first head for the next request to begin at the G of GET.
    // Taking more or fewer would spoil the second request.
    ASSERT_TRUE(platform::write_all(
        client,
        "POST /api/wifi/login HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body + info_request() +
            "GET /api/wifi/snapshot HTTP/1.1\r\nConnection: close\r\nAuthorization: Bearer " +
            token + "\r\n\r\n",
        1000));
    std::string pending;
    // The three answers are told apart by content: 401 for the unknown account, mode_principal for
    // the description, ok for the snapshot. The refused login must not end the connection, or the
    // two later answers would be missing.
    EXPECT_EQ(testing::read_answer(client, pending).status, 401);
    EXPECT_EQ(testing::read_answer(client, pending).json()["mode_principal"], true);
    EXPECT_EQ(testing::read_answer(client, pending).json()["ok"], true);
    EXPECT_TRUE(closed_by_server(client));
}

TEST(PersistentConnections, CloseAfterTheLastRequestAllowed) {
    limits::ConnectionLimits limits;
    limits.max_requests_per_connection = 3;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", limits};
    platform::Socket const client = connect(server.port());
    std::string pending;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(platform::write_all(client, info_request(), 1000));
        auto const answer = testing::read_answer(client, pending);
        ASSERT_EQ(answer.status, 200);
        // With a limit of 3, answers 1 and 2 must not announce a close and answer 3 must, so the
        // client learns of it before the socket ends.
        EXPECT_EQ(answer.head.find("Connection: close") != std::string::npos, i == 3) << i;
    }
    EXPECT_TRUE(closed_by_server(client));
}

// A length that cannot be read is taken as 0, so the bytes the client sent as its body are unread:
// they must not be answered as a next request. The answer is given, then the connection closes.
TEST(PersistentConnections, AnUnreadableLengthClosesAfterTheAnswer) {
    LoopbackServer server;
    // The cases are a negative number, two numbers, a hexadecimal form, and 2^64, which is one
    // more than an unsigned 64-bit integer can hold.
    for (std::string const length : {"-5", "5 5", "0x5", "18446744073709551616"}) {
        SCOPED_TRACE(length);
        // Each length needs a fresh connection, since the server is expected to close the previous
        // one.
        platform::Socket const client = connect(server.port());
        // A complete, valid request stands where the body would be. If the server went on reading,
        // it would answer it, and closed_by_server would receive bytes instead of the end of the
        // stream.
        ASSERT_TRUE(platform::write_all(client,
                                        "POST /api/wifi/login HTTP/1.1\r\nContent-Length: " +
                                            length + "\r\n\r\n" + info_request(),
                                        1000));
        std::string pending;
        auto const answer = testing::read_answer(client, pending);
        EXPECT_EQ(answer.status, 401);
        EXPECT_NE(answer.head.find("\r\nConnection: close\r\n"), std::string::npos);
        EXPECT_TRUE(closed_by_server(client)) << "the body was answered as a request";
    }
}

TEST(PersistentConnections, AnIdleConnectionIsClosedAfterTheIdleTime) {
    limits::ConnectionLimits limits;
    // 200 ms keeps the test short and lies far below the 5 seconds that closed_by_server waits by
    // default.
    limits.keep_alive_idle_ms = 200;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", limits};
    platform::Socket const client = connect(server.port());
    std::string pending;
    ASSERT_TRUE(platform::write_all(client, info_request(), 1000));
    ASSERT_EQ(testing::read_answer(client, pending).status, 200);
    // Time is counted from the moment the answer has been read, so starting the server and serving
    // the request do not weigh on the limit.
    auto const answered = std::chrono::steady_clock::now();
    EXPECT_TRUE(closed_by_server(client));
    // Not the 10-second request deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - answered, 5s);
}

TEST(PersistentConnections, AStopClosesConnectionsWaitingForTheirNextRequest) {
    LoopbackServer server;
    platform::Socket const client = connect(server.port());
    std::string pending;
    ASSERT_TRUE(platform::write_all(client, info_request(), 1000));
    ASSERT_EQ(testing::read_answer(client, pending).status, 200);
    // The connection is idle here, so the stop has to reach a thread waiting for input. The
    // LoopbackServer destructor stops the same runtime again, so a second stop must be harmless.
    arreter_serveur_wifi(server.runtime());
    EXPECT_TRUE(closed_by_server(client, 3000));
}

TEST(FairShares, OneAddressHoldsOnlyItsShareAndOthersAreServed) {
    limits::ConnectionLimits limits;
    limits.max_connections_per_address = 4;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", limits};
    std::uint32_t const hostile = 0x7F000002; // 127.0.0.2
    // The sockets are kept in the vector because destroying one closes its connection and would
    // free a place in the share.
    std::vector<platform::Socket> held;
    for (int i = 0; i < 4; ++i) {
        auto client = testing::connect_from(hostile, server.port());
        ASSERT_TRUE(client.ok()) << client.error();
        held.push_back(std::move(client.value()));
    }
    auto const deadline = std::chrono::steady_clock::now() + 10s;
    // A client's connect can finish in the kernel before the server has accepted and counted the
    // connection, so the test waits until all 4 are counted before trying a fifth.
    while (server.runtime().server().open_connections() != 4 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.runtime().server().open_connections(), 4u);
    auto extra = testing::connect_from(hostile, server.port());
    // The fifth connect still succeeds, because the kernel completes the handshake. The refusal
    // appears only afterwards, as a close without an answer.
    ASSERT_TRUE(extra.ok());
    EXPECT_TRUE(closed_by_server(extra.value()));
    // Another device is served at once.
    EXPECT_EQ(server.get("/api/wifi/info").status, 200);
    // The address gets its share back as its connections close.
    held.pop_back();
    auto again = testing::connect_from(hostile, server.port());
    ASSERT_TRUE(again.ok());
    std::string pending;
    ASSERT_TRUE(platform::write_all(again.value(), info_request("Connection: close\r\n"), 1000));
    EXPECT_EQ(testing::read_answer(again.value(), pending).status, 200);
}

// Gives an empty string when the bytes are not one complete gzip stream or when the result exceeds
// 16 MiB, so a comparison with a non-empty body then fails.
std::string gunzip(std::string const& bytes) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib accept only the gzip wrapper. A bare zlib
    // stream is therefore an error here.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    std::string out(std::size_t{16} * 1024 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH expects all the input and enough room for the output in a single call. Only
    // Z_STREAM_END means that the end and its checksum were reached.
    int const result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string{};
}

// The name is matched with its exact case. A missing header and one with an empty value both give
// an empty string, which the tests use to check for absence.
std::string header(testing::HttpAnswer const& answer, std::string const& name) {
    std::size_t const at = answer.head.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return {};
    // The 4 covers the CRLF before the name and the colon and space after it: for ETag found at
    // 15, the value starts at 15 + 4 + 4 = 23.
    std::size_t const start = at + name.size() + 4;
    return answer.head.substr(start, answer.head.find("\r\n", start) - start);
}

// Each call uses a connection of its own through send_raw. The extra text must be complete header
// lines ending in CRLF.
testing::HttpAnswer snapshot(std::uint16_t port, std::string const& token,
                             std::string const& extra = "") {
    return testing::send_raw(port, "GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Bearer " +
                                       token + "\r\n" + extra + "\r\n");
}

TEST(SharedAnswer, CarriesAnETagAGzipCopyAndAnswers304OnlyAfterAuthentication) {
    LoopbackServer server;
    Json published = testing::sample_snapshot(server.clock().now());
    // 20,000 equal letters make a body that compresses very well, so the later check for less than
    // a tenth of the plain size leaves a wide margin.
    published["tables"]["budget_bac"] =
        Json::array({{{"id", "r1"}, {"designation", std::string(20'000, 'a')}}});
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), compact(published)).ok());
    std::string const token = server.login("gestion");

    auto const plain = snapshot(server.port(), token);
    ASSERT_EQ(plain.status, 200);
    std::string const etag = header(plain, "ETag");
    ASSERT_FALSE(etag.empty());
    EXPECT_TRUE(etag.starts_with('"') && etag.ends_with('"')) << etag;
    EXPECT_EQ(header(plain, "Vary"), "Accept-Encoding");
    EXPECT_EQ(header(plain, "Content-Encoding"), "");

    auto const compressed = snapshot(server.port(), token, "Accept-Encoding: gzip, deflate\r\n");
    ASSERT_EQ(compressed.status, 200);
    EXPECT_EQ(header(compressed, "Content-Encoding"), "gzip");
    // Both encodings carry the same tag, so a client can revalidate whichever copy it holds.
    EXPECT_EQ(header(compressed, "ETag"), etag);
    EXPECT_LT(compressed.body.size(), plain.body.size() / 10);
    EXPECT_EQ(gunzip(compressed.body), plain.body);

    auto const unchanged = snapshot(server.port(), token, "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_EQ(unchanged.body, "");
    EXPECT_EQ(header(unchanged, "ETag"), etag);
    // With no declared length on a 304, read_answer takes the body as empty instead of waiting for
    // the connection to close.
    EXPECT_EQ(header(unchanged, "Content-Length"), "");

    // Without a valid session the tag proves nothing.
    auto const stranger =
        snapshot(server.port(), std::string(64, '0'), "If-None-Match: " + etag + "\r\n");
    // 401 rather than 304 shows that the session is checked before the tag is compared.
    EXPECT_EQ(stranger.status, 401);

    // Another account gets its own answer; a change gives a new tag.
    std::string const other = server.login("lecteur");
    EXPECT_NE(header(snapshot(server.port(), other), "ETag"), etag);
    ASSERT_EQ(
        server
            .post(
                "/api/wifi/mutate",
                Json{{"type", "delete"}, {"table", "budget_bac"}, {"op_uuid", "d1"}, {"id", "r1"}},
                token)
            .status,
        200);
    // The tag from before the deletion is sent again. It no longer matches, so the full answer
    // must come back.
    auto const changed = snapshot(server.port(), token, "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(header(changed, "ETag"), etag);
}

TEST(SharedAnswer, IsOneSharedBodyPerRevisionAndAccount) {
    WifiState state;
    state.comptes = Json::array({{{"id", "c1"}, {"identifiant", "g"}, {"actif", true}}});
    SessionWifi session;
    session.token = std::string(64, 'a');
    session.token_sha256 = sha256_hex(session.token);
    session.compte_id = "c1";
    session.cree_le_ms = 1000;
    session.derniere_activite_ms = 1000;
    // The session runs from 1000 for its whole lifetime, so the time of 2000 given to the context
    // below falls inside it.
    session.expire_le_ms = 1000 + limits::session_lifetime_ms;
    state.sessions.push_back(session);
    std::optional<std::string> const no_folder;
    TokenSource const tokens = [] { return std::optional<std::string>{std::string(64, 'f')}; };
    ApiContext context{state, 2000, no_folder, tokens, nullptr};
    HttpRequest request;
    request.bearer_token = session.token;
    HttpResponse const first = snapshot_route(request, context);
    HttpResponse const second = snapshot_route(request, context);
    ASSERT_TRUE(first.shared_body);
    // Addresses are compared, not contents: two equal copies would fail.
    EXPECT_EQ(first.shared_body.get(), second.shared_body.get()) << "copied per request";
    apply_snapshot(state, Json{{"tables", {{"budget_bac", Json::array()}}}});
    // The same context is used again after the state has changed, so it must refer to the state
    // and not hold a copy of it.
    HttpResponse const third = snapshot_route(request, context);
    // The first response still owns its body, so a newly built one cannot have been given the same
    // address by chance.
    EXPECT_NE(third.shared_body.get(), first.shared_body.get());
    EXPECT_NE(third.etag, first.etag);
}

// One If-None-Match value and whether it must match the tag "abc-1", quotes included.
struct MatchCase {
    std::string header;
    bool matches;
};

TEST(PageFiles, AreDecodedOnceSharedByRequestsAndSentCompressedToAGzipClient) {
    assets::AssetTable const assets = LoopbackServer::page();
    PageSource const source{&assets, "/nonexistent-dorven-dist"};
    for (std::string_view path : {"/", "/assets/app.js"}) {
        auto const first = serve_page_file(path, source);
        auto const second = serve_page_file(path, source);
        ASSERT_NE(first.shared_body, nullptr) << path;
        // Both responses are alive here, so equal pointers mean one shared body and not a reused
        // address.
        EXPECT_EQ(first.shared_body, second.shared_body) << path;
    }

    LoopbackServer server;
    // The second path names no file of the test page and carries a query, yet it must be answered
    // with 200 like the others.
    for (std::string const path : {"/", "/rejoindre-equipe?invite=123456", "/assets/app.js"}) {
        std::string const request = "GET " + path + " HTTP/1.1\r\n";
        auto const plain = testing::send_raw(server.port(), request + "\r\n");
        auto const compressed =
            testing::send_raw(server.port(), request + "Accept-Encoding: gzip\r\n\r\n");
        ASSERT_EQ(plain.status, 200) << path;
        EXPECT_EQ(header(plain, "Content-Encoding"), "") << path;
        EXPECT_EQ(header(compressed, "Content-Encoding"), "gzip") << path;
        EXPECT_EQ(header(compressed, "Vary"), "Accept-Encoding") << path;
        EXPECT_EQ(header(compressed, "Content-Type"), header(plain, "Content-Type")) << path;
        EXPECT_EQ(gunzip(compressed.body), plain.body) << path;
    }
    // The collaborator's entry document keeps its marker through the cache.
    EXPECT_NE(
        testing::send_raw(server.port(), "GET / HTTP/1.1\r\n\r\n").body.find("dorven-wifi-host"),
        std::string::npos);
}

TEST(SharedAnswer, IfNoneMatchComparesOpaqueTags) {
    // A W/ prefix is ignored, a list matches if one of its tags does, and a star matches whatever
    // the tag. The quotes belong to the tag, so the bare abc-1 does not match, nor does an empty
    // value.
    MatchCase const cases[] = {
        {R"("abc-1")", true}, {R"(W/"abc-1")", true}, {R"("x", "abc-1")", true},
        {"*", true},          {R"("abc-2")", false},  {R"(abc-1)", false},
        {"", false},
    };
    for (auto const& [value, matches] : cases)
        EXPECT_EQ(if_none_match_matches(value, R"("abc-1")"), matches) << value;
}

} // namespace
} // namespace dorven::lan

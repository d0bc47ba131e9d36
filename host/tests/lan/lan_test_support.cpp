/*
 * Gives the LAN tests a running server, a small HTTP client and known data. LoopbackServer builds
 * a runtime on a test clock, publishes sample_snapshot, starts the server and reads back its port.
 * http_get and http_post compose request text for send_raw, which opens a connection for that one
 * exchange and lets read_answer cut the answer out of the byte stream. Tests that keep a
 * connection open call read_answer themselves and carry its pending string from one answer to the
 * next. The accounts in sample_snapshot and the credentials in login_body use the same hashes,
 * which is what lets login succeed.
 */
#include "lan_test_support.hpp"

#include "lan/lan_commands.hpp"
#include "lan/server.hpp"
#include "platform/socket.hpp"

#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cctype>
#include <deque>
#include <random>
#include <vector>

namespace dorven::lan::testing {

TemporaryFolder::TemporaryFolder() {
    // create_directories accepts a folder that already exists, so only the two random numbers in
    // the name keep test runs apart.
    std::random_device device;
    m_path = std::filesystem::temp_directory_path() /
             ("dorven-lan-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(m_path);
}

TemporaryFolder::~TemporaryFolder() {
    // The overload taking an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

namespace {

// The declared body length of an answer's head; nothing when there is none.
std::optional<std::size_t> declared_length(std::string const& head) {
    // Header names may come in any case. Lowering byte by byte keeps the positions, so an offset
    // found in this copy is valid in the original head.
    std::string lower;
    for (char const c : head)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t const at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return std::nullopt;
    // 17 is the length of the searched text: 2 for the CRLF, 14 for the name, 1 for the colon.
    // stoull skips the space that follows and stops at the CR.
    return static_cast<std::size_t>(std::stoull(head.substr(at + 17)));
}

} // namespace

// Takes one answer from the front of pending, reading more only as needed. If the stream ends or a
// read fails before the head is complete, a default answer is returned and pending keeps what
// arrived. A body cut short is returned as it is, without an error.
HttpAnswer read_answer(platform::Socket const& socket, std::string& pending, bool head_only) {
    HttpAnswer answer;
    std::array<char, 65536> chunk{};
    std::optional<std::size_t> head_end;
    std::optional<std::size_t> length;
    while (true) {
        if (!head_end) {
            std::size_t const found = pending.find("\r\n\r\n");
            if (found != std::string::npos) {
                // The 4 bytes of the blank line are counted in, so the stored head ends with CRLF
                // and its last header can be searched like the others.
                head_end = found + 4;
                length = declared_length(pending.substr(0, *head_end));
                // A 304 carries no body, nor does the answer to HEAD.
                if (head_only || (!length && pending.compare(9, 3, "304") == 0))
                    length = 0;
            }
        }
        // Tested before reading, because pending may already hold a whole answer from an earlier
        // read. Without a known length it is never met, and the body then runs until the
        // connection ends.
        if (head_end && length && pending.size() >= *head_end + *length)
            break;
        // The 20 seconds apply to each read, not to the whole answer.
        auto const got = platform::read_some(socket, chunk, 20'000);
        if (!got || *got == 0)
            break;
        pending.append(chunk.data(), *got);
    }
    if (!head_end || pending.size() < 12)
        return answer;
    answer.head = pending.substr(0, *head_end);
    // With a head of 100 bytes, a length of 40 and 190 bytes pending, the body ends at 140 and the
    // last 50 bytes stay for the next call. The minimum covers a connection that ended before the
    // declared length.
    std::size_t const body_end =
        length ? std::min(pending.size(), *head_end + *length) : pending.size();
    answer.body = pending.substr(*head_end, body_end - *head_end);
    answer.status = std::stoi(pending.substr(9, 3));
    pending.erase(0, body_end);
    return answer;
}

// A failed connection or write gives a default answer, so the caller sees it as an unexpected
// status. Only the first answer is read, and the socket closes on return.
HttpAnswer send_raw(std::uint16_t port, std::string const& raw) {
    auto socket = platform::connect_tcp({0x7F000001, port});
    if (!socket)
        return {};
    if (!platform::write_all(socket.value(), raw, 10'000))
        return {};
    std::string pending;
    return read_answer(socket.value(), pending, raw.starts_with("HEAD "));
}

Result<platform::Socket> connect_from(std::uint32_t source, std::uint16_t port) {
    int const descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return Failure{"socket"};
    // Wrapped at once, so the failure returns below also close the descriptor.
    platform::Socket socket{descriptor};
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(source);
    // The local port was left at 0, so the kernel picks a free one and only the address is fixed.
    if (::bind(descriptor, reinterpret_cast<sockaddr const*>(&local), sizeof local) != 0)
        return Failure{"bind"};
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(0x7F000001);
    if (::connect(descriptor, reinterpret_cast<sockaddr const*>(&remote), sizeof remote) != 0)
        return Failure{"connect"};
    return socket;
}

HttpAnswer http_get(std::uint16_t port, std::string const& target, std::string const& token) {
    std::string raw = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // An empty token leaves the header out altogether, which gives a request without credentials.
    if (!token.empty())
        raw += "Authorization: Bearer " + token + "\r\n";
    return send_raw(port, raw + "\r\n");
}

HttpAnswer http_post(std::uint16_t port, std::string const& target, std::string const& body,
                     std::string const& token) {
    std::string raw = "POST " + target +
                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                      "application/json\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n";
    if (!token.empty())
        raw += "Authorization: Bearer " + token + "\r\n";
    return send_raw(port, raw + "\r\n" + body);
}

// Expiries are relative to the given time, so it must come from the clock the server uses.
Json sample_snapshot(std::uint64_t now_ms) {
    auto account = [](std::string id, std::string identifiant, Json role, bool actif) {
        return Json{{"id", std::move(id)},
                    {"identifiant", std::move(identifiant)},
                    {"nom_complet", "Nom complet"},
                    {"role", std::move(role)},
                    {"actif", actif},
                    {"sel_hex", "00112233445566778899aabbccddeeff"},
                    {"pin_hash_hex", pin_hash},
                    {"mot_de_passe_hash_hex", password_hash},
                    {"premier_acces", false},
                    {"telephone_whatsapp", "+33600000000"}};
    };
    Json owner = account("c-prop", "Proprietaire", "proprietaire", true);
    // The owner has a PIN hash but no password hash, unlike the other accounts.
    owner.erase("mot_de_passe_hash_hex");
    Json first_access = account("c-new", "Nouveau", "operateur", true);
    first_access["premier_acces"] = true;
    auto invitation = [](std::string code, std::string statut, Json expiry,
                         std::string account = "c-oper", std::string identifiant = "operateur") {
        Json out{{"code", std::move(code)},
                 {"statut", std::move(statut)},
                 {"collaborateur_id", std::move(account)},
                 {"identifiant", std::move(identifiant)}};
        // A null expiry leaves the key out, while 0 is written as a real value, as for code
        // 555555.
        if (!expiry.is_null())
            out["expire_le_ms"] = std::move(expiry);
        return out;
    };
    // The invitations cover a usable code, a used one, a cancelled one, one expired by 1 ms and a
    // reserved one. Two have no expiry: 666666 points to an account that is not in the list, and
    // 777777 has no account id but the name of the inactive account in capitals.
    return Json{
        {"app_nom", "DORVEN"},
        {"app_version", "1.2.0"},
        {"identifiant_paquet", "com.dorven.test"},
        {"structure", {{"nomOrganisme", "Lycée Test"}}},
        {"comptes",
         {owner, account("c-gest", "Gestion", "gestionnaire", true),
          account("c-oper", "Operateur", "operateur", true),
          account("c-lect", "Lecteur", "lecteur", true),
          account("c-off", "Ancien", "operateur", false), first_access}},
        {"invitations",
         {invitation("123456", "active", now_ms + 900'000),
          invitation("222222", "consomme", now_ms + 900'000),
          invitation("333333", "annulee", now_ms + 900'000),
          invitation("444444", "active", now_ms - 1), invitation("555555", "reservee", 0),
          invitation("666666", "active", nullptr, "c-x", "personne"),
          invitation("777777", "active", nullptr, "", "ANCIEN")}},
        {"tables", {{"budget_bac", Json::array()}, {"revisions", Json::array()}}},
        {"tombstones", Json::array()},
    };
}

Json login_body(std::string const& identifiant) {
    return Json{{"identifiant", identifiant},
                {"pin_hash_hex", pin_hash},
                {"mot_de_passe_hash_hex", password_hash},
                {"device_label", "Navigateur de test"}};
}

// The names and compressed bytes are function statics, built on the first call and alive until the
// program ends, so tables made from them stay valid after the server that used them is gone.
assets::AssetTable LoopbackServer::page() {
    static std::vector<std::pair<std::string, std::string>> const files{
        {"index.html",
         "<!doctype html><html><head><title>DORVEN</title></head><body></body></html>"},
        {"assets/app.js", "console.log('page');"},
    };
    // Compressed once, like the table the build generates.
    static std::deque<std::vector<unsigned char>> const compressed = [] {
        std::deque<std::vector<unsigned char>> out;
        for (auto const& [key, plain] : files) {
            std::vector<unsigned char> bytes(BrotliEncoderMaxCompressedSize(plain.size()));
            // The size goes in as the room available and comes out as the bytes written. The
            // buffer starts at the worst case and is then cut to that size.
            std::size_t size = bytes.size();
            BrotliEncoderCompress(
                BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                reinterpret_cast<std::uint8_t const*>(plain.data()), &size, bytes.data());
            bytes.resize(size);
            out.push_back(std::move(bytes));
        }
        return out;
    }();
    static std::vector<assets::EmbeddedAsset> const assets = [] {
        std::vector<assets::EmbeddedAsset> out;
        for (std::size_t i = 0; i < files.size(); ++i)
            out.push_back({files[i].first, compressed[i]});
        return out;
    }();
    return assets::AssetTable{assets};
}

LoopbackServer::LoopbackServer(std::optional<std::string> data_folder, std::string dist_folder,
                               limits::ConnectionLimits connection_limits)
    : m_assets(page()) {
    RuntimeOptions options;
    options.connection_limits = connection_limits;
    options.clock = m_clock.clock();
    options.data_folder = std::move(data_folder);
    options.dist_folder = std::move(dist_folder);
    // The snapshot is published before the server starts, so the first request already finds
    // accounts and tables.
    m_runtime = std::make_unique<WifiRuntime>(std::move(options));
    (void)maj_snapshot_wifi(*m_runtime, compact(sample_snapshot(m_clock.now())));
    Status started = m_runtime->server().start(&m_assets, std::nullopt);
    EXPECT_TRUE(started.ok()) << started.error();
    // The port is known only once the server has started, so it is read from the reported state.
    m_port =
        static_cast<std::uint16_t>(Json::parse(etat_serveur_wifi(*m_runtime))["port"].get<int>());
}

// The runtime is stopped and destroyed here while the page table and the clock it was given still
// exist.
LoopbackServer::~LoopbackServer() {
    arreter_serveur_wifi(*m_runtime);
    m_runtime.reset();
}

// A refused login is recorded as a test failure.
std::string LoopbackServer::login(std::string const& identifiant) const {
    HttpAnswer const answer = post("/api/wifi/login", login_body(identifiant));
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json().value("token", std::string{});
}

} // namespace dorven::lan::testing

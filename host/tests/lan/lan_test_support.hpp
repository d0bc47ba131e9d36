#pragma once

#include "assets/embedded_assets.hpp"
#include "lan/json_values.hpp"
#include "lan/wifi_runtime.hpp"
#include "platform/socket.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dorven::lan::testing {

// A clock the test moves by hand.
class ManualClock {
public:
    explicit ManualClock(std::uint64_t start_ms = 1'750'000'000'000) : m_now(start_ms) {}
    Clock clock() {
        return [this] { return m_now.load(); };
    }
    std::uint64_t now() const { return m_now.load(); }
    void advance(std::uint64_t milliseconds) { m_now += milliseconds; }

private:
    std::atomic<std::uint64_t> m_now;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;
    std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct HttpAnswer {
    int status = 0;
    std::string head;
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

// Sends raw bytes to 127.0.0.1:port and reads one answer (up to its declared length, or until the
// server closes).
HttpAnswer send_raw(std::uint16_t port, std::string const& raw);
// Reads the next answer from a connection; `pending` holds bytes received beyond the previous one.
HttpAnswer read_answer(platform::Socket const& socket, std::string& pending,
                       bool head_only = false);
// A connection to 127.0.0.1:port from another loopback address (127.0.0.2 and so on), as from
// another device.
Result<platform::Socket> connect_from(std::uint32_t source, std::uint16_t port);
HttpAnswer http_get(std::uint16_t port, std::string const& target, std::string const& token = "");
HttpAnswer http_post(std::uint16_t port, std::string const& target, std::string const& body,
                     std::string const& token = "");

// Secrets as the browser would send them (stand-ins for PBKDF2 digests).
inline constexpr char const* pin_hash =
    "1111111111111111111111111111111111111111111111111111111111111111";
inline constexpr char const* password_hash =
    "2222222222222222222222222222222222222222222222222222222222222222";

// An owner snapshot with one account per role, a revoked account, an account at its first access
// and invitations in every status.
Json sample_snapshot(std::uint64_t now_ms);
Json login_body(std::string const& identifiant);

// A runtime with a manual clock and the small test page, listening on a port the system picks.
class LoopbackServer {
public:
    explicit LoopbackServer(std::optional<std::string> data_folder = std::nullopt,
                            std::string dist_folder = "/nonexistent-dorven-dist",
                            limits::ConnectionLimits connection_limits = {});
    ~LoopbackServer();

    WifiRuntime& runtime() { return *m_runtime; }
    ManualClock& clock() { return m_clock; }
    std::uint16_t port() const { return m_port; }

    HttpAnswer get(std::string const& target, std::string const& token = "") const {
        return http_get(m_port, target, token);
    }
    HttpAnswer post(std::string const& target, Json const& body,
                    std::string const& token = "") const {
        return http_post(m_port, target, compact(body), token);
    }
    // Logs `identifiant` in with the sample secrets and answers its token.
    std::string login(std::string const& identifiant) const;

    // The small page every test server serves (an entry document and one script).
    static assets::AssetTable page();

private:
    ManualClock m_clock;
    assets::AssetTable m_assets;
    std::unique_ptr<WifiRuntime> m_runtime;
    std::uint16_t m_port = 0;
};

} // namespace dorven::lan::testing

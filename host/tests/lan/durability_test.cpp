#include "lan/access_routes.hpp"
#include "lan/lan_commands.hpp"
#include "lan/limits.hpp"
#include "lan/mutations.hpp"
#include "lan/state_file.hpp"
#include "lan_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace dorven::lan {
namespace {

using testing::LoopbackServer;

// The op_uuid is what marks two posts as the same change, so a test repeats it to imitate a retry
// and varies it for a new change.
Json upsert(std::string const& op_uuid, std::string const& id) {
    return Json{{"type", "upsert"},
                {"table", "budget_bac"},
                {"op_uuid", op_uuid},
                {"record", {{"id", id}, {"libelle", "Calculatrice"}}}};
}

// The tests block, plant and inspect files here, so this must be the folder the server writes to.
std::filesystem::path state_folder(testing::TemporaryFolder const& data) {
    return data.path() / "DORVEN" / "com.dorven.test";
}

// A file that cannot be opened gives an empty text rather than an error.
std::string file_text(std::filesystem::path const& path) {
    std::ifstream file{path};
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// A server restarted on the same folder, as after a kill: the state file and its journal are all
// that is left. With `acknowledge`, the page then acknowledges that answer, as its next pull does.
Json restarted_pull(testing::TemporaryFolder const& data, std::uint64_t now_ms,
                    bool acknowledge = false, Json snapshot = nullptr) {
    RuntimeOptions options;
    options.data_folder = data.path().string();
    options.clock = [now_ms] { return now_ms; };
    WifiRuntime runtime{std::move(options)};
    runtime.with_api_context([&](ApiContext& context) {
        apply_snapshot(context.state,
                       snapshot.is_null() ? testing::sample_snapshot(now_ms) : snapshot);
        EXPECT_TRUE(load_state(context.state, context.data_folder, context.now_ms).ok());
        return 0;
    });
    Json const pulled = Json::parse(tirer_mutations_wifi(runtime).value());
    if (acknowledge) {
        EXPECT_TRUE(tirer_mutations_wifi(runtime, pulled["revision"].get<std::uint64_t>()).ok());
    }
    return pulled;
}

// A non-empty folder in place of one of the state files makes every write of it fail, as a full
// disk would, while the other stays writable. The file is put back as it was on release.
class BlockedFile {
public:
    BlockedFile(testing::TemporaryFolder const& data, std::string const& name)
        : m_path(state_folder(data) / name), m_aside(data.path() / ("aside-" + name)) {
        if (std::filesystem::exists(m_path))
            std::filesystem::rename(m_path, m_aside);
        std::filesystem::create_directories(m_path / "bloque");
    }
    ~BlockedFile() { release(); }
    BlockedFile(BlockedFile const&) = delete;
    BlockedFile& operator=(BlockedFile const&) = delete;
    void release() {
        if (m_released)
            return;
        m_released = true;
        std::filesystem::remove_all(m_path);
        if (std::filesystem::exists(m_aside))
            std::filesystem::rename(m_aside, m_path);
    }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_aside;
    bool m_released = false;
};

TEST(DurableAcknowledgement, AChangeThatCannotBeWrittenIsRefusedAndLeavesNothing) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const token = server.login("gestion");
    std::uint64_t const revision = server.get("/api/wifi/info").json()["revision"];
    BlockedFile blocked{data, "wifi_state.json.journal"};

    auto const refused = server.post("/api/wifi/mutate", upsert("op-1", "r1"), token);
    EXPECT_EQ(refused.status, 503);
    EXPECT_NE(refused.head.find("HTTP/1.1 503 Service Unavailable\r\n"), std::string::npos);
    EXPECT_EQ(refused.json(), (Json{{"ok", false}, {"erreur", not_saved_message}}));
    EXPECT_EQ(server.get("/api/wifi/info").json()["revision"], revision);
    EXPECT_EQ(server.get("/api/wifi/snapshot", token).json()["tables"]["budget_bac"],
              Json::array());

    blocked.release();
    // The retry is a new change, not taken for a repeat of the refused one.
    auto const retried = server.post("/api/wifi/mutate", upsert("op-1", "r1"), token);
    EXPECT_EQ(retried.status, 200);
    EXPECT_FALSE(retried.json().contains("idempotent"));
    EXPECT_EQ(Json::parse(tirer_mutations_wifi(server.runtime()).value())["mutations"].size(), 1u);
}

TEST(DurableAcknowledgement, AcceptingAChangeAppendsToTheJournalWithoutRewritingTheQueue) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const token = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    std::string const whole = file_text(state_folder(data) / "wifi_state.json");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-2", "r2"), token).status, 200);
    EXPECT_EQ(file_text(state_folder(data) / "wifi_state.json"), whole);
    std::string const journal = file_text(state_folder(data) / "wifi_state.json.journal");
    // The login, then the two changes.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 3);

    // Acknowledged changes survive a kill; a pull not acknowledged hands them out again; once the
    // page acknowledges them they do not come back.
    std::uint64_t const now = server.clock().now();
    EXPECT_EQ(restarted_pull(data, now)["mutations"].size(), 2u);
    Json const pulled = restarted_pull(data, now, true);
    ASSERT_EQ(pulled["mutations"].size(), 2u);
    EXPECT_EQ(pulled["mutations"][1]["op_uuid"], "op-2");
    EXPECT_EQ(restarted_pull(data, now)["mutations"], Json::array());
    EXPECT_FALSE(std::filesystem::exists(state_folder(data) / "wifi_state.json.journal"));
}

TEST(DurableAcknowledgement, AnAcknowledgementThatCannotBeSavedRemovesNothingUntilSpaceReturns) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const token = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    ASSERT_EQ(pulled["mutations"].size(), 1u);
    std::uint64_t const received = pulled["revision"];

    BlockedFile blocked{data, "wifi_state.json"};
    for (auto const& refused : {tirer_mutations_wifi(server.runtime(), received),
                                maj_snapshot_wifi(server.runtime(), "{}", received)}) {
        ASSERT_FALSE(refused.ok()) << "removed although a restart would hand it out again";
        EXPECT_EQ(refused.error(), pull_not_saved_message);
    }
    // A restart reads the disk as the refusals left it (the folder in the way would stop it).
    blocked.release();
    EXPECT_EQ(restarted_pull(data, server.clock().now())["mutations"].size(), 1u);

    // Space comes back: the same acknowledgement goes through, without a restart.
    Json const after = Json::parse(tirer_mutations_wifi(server.runtime(), received).value());
    EXPECT_EQ(after["mutations"], Json::array());
    EXPECT_EQ(restarted_pull(data, server.clock().now())["mutations"], Json::array());
}

TEST(DurableAcknowledgement, AClosedSessionIsConfirmedOnlyOnceARestartCannotReopenIt) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const leaving = server.login("gestion");
    std::string const revoked = server.login("operateur");
    std::uint64_t const now = server.clock().now();

    BlockedFile blocked{data, "wifi_state.json.journal"};
    auto const logout = server.post("/api/wifi/logout", Json::object(), leaving);
    EXPECT_EQ(logout.status, 503);
    EXPECT_EQ(logout.json(), (Json{{"ok", false}, {"erreur", logout_not_saved_message}}));
    auto const revocation = revoquer_session_wifi(server.runtime(), revoked);
    ASSERT_FALSE(revocation.ok());
    EXPECT_EQ(revocation.error(), revocation_not_saved_message);
    // Closed at once all the same, for as long as this server runs.
    for (std::string const& token : {leaving, revoked})
        EXPECT_EQ(server.get("/api/wifi/snapshot", token).status, 401);

    blocked.release();
    EXPECT_EQ(restarted_pull(data, now)["sessions"].size(), 2u);
    EXPECT_EQ(server.post("/api/wifi/logout", Json::object(), leaving).status, 200);
    EXPECT_TRUE(revoquer_session_wifi(server.runtime(), revoked).ok());
    EXPECT_EQ(restarted_pull(data, now)["sessions"], Json::array());
}

// A kill in the middle of an append leaves the journal's last line without its end. The first line
// appended after the restart must not be glued to it: the change it records was acknowledged to the
// collaborator, and would be lost at the next restart.
TEST(DurableAcknowledgement, ALineCutShortByAKillDoesNotSwallowTheNextOne) {
    testing::TemporaryFolder data;
    std::string token;
    {
        LoopbackServer server{data.path().string()};
        token = server.login("gestion");
        ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    }
    std::ofstream{state_folder(data) / "wifi_state.json.journal", std::ios::app}
        << R"({"mutation":{"op_uuid":"op-cut","type":"ups)";

    LoopbackServer server{data.path().string()};
    server.runtime().with_api_context([](ApiContext& context) {
        EXPECT_TRUE(load_state(context.state, context.data_folder, context.now_ms).ok());
        return 0;
    });
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-2", "r2"), token).status, 200);
    std::string const other = server.login("operateur");

    Json const pulled = restarted_pull(data, server.clock().now());
    std::vector<std::string> replayed;
    for (Json const& mutation : pulled["mutations"])
        replayed.push_back(mutation["op_uuid"]);
    EXPECT_EQ(replayed, (std::vector<std::string>{"op-1", "op-2"}));
    EXPECT_EQ(pulled["sessions"].size(), 2u);
}

// Sharing switched off and on again in the same run reloads the state file and its journal into a
// state that is newer than both. A collaborator who logged in since the file was last written whole
// (a reader, whose visits write no change) keeps a live session, with or without changes pending.
TEST(DurableAcknowledgement, SwitchingSharingOffAndOnKeepsTheSessionsOpenSinceTheLastWholeSave) {
    for (bool const pending : {false, true}) {
        SCOPED_TRACE(pending ? "changes pending" : "nothing pending");
        testing::TemporaryFolder data;
        LoopbackServer server{data.path().string()};
        std::string const writer = server.login("gestion");
        ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), writer).status, 200);
        std::uint64_t const received =
            Json::parse(tirer_mutations_wifi(server.runtime()).value())["revision"];
        ASSERT_TRUE(tirer_mutations_wifi(server.runtime(), received).ok());
        ASSERT_TRUE(std::filesystem::exists(state_folder(data) / "wifi_state.json"));

        std::string const reader = server.login("lecteur");
        if (pending) {
            ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-2", "r2"), writer).status, 200);
        }
        server.clock().advance(4 * 60'000);
        ASSERT_EQ(server.get("/api/wifi/snapshot", reader).status, 200);
        server.clock().advance(4 * 60'000);

        // The state part of a start: the same whether the server was stopped or still running.
        ASSERT_TRUE(demarrer_serveur_wifi(server.runtime(), LoopbackServer::page(), 0,
                                          compact(testing::sample_snapshot(server.clock().now())))
                        .ok());
        auto const after = server.get("/api/wifi/snapshot", reader);
        EXPECT_EQ(after.status, 200) << after.body;
    }
}

// The same reload must not forget the operation ids accepted since the last whole save: a
// collaborator whose answer was lost sends the change again, and it must be taken for a repeat, not
// queued a second time (or refused as a conflict with itself).
TEST(DurableAcknowledgement, SwitchingSharingOffAndOnStillRecognisesARepeatedChange) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const writer = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), writer).status, 200);
    std::uint64_t const received =
        Json::parse(tirer_mutations_wifi(server.runtime()).value())["revision"];
    ASSERT_TRUE(tirer_mutations_wifi(server.runtime(), received).ok());
    Json edit = upsert("op-2", "r1");
    edit["base_version"] = 1;
    ASSERT_EQ(server.post("/api/wifi/mutate", edit, writer).status, 200);

    ASSERT_TRUE(demarrer_serveur_wifi(server.runtime(), LoopbackServer::page(), 0,
                                      compact(testing::sample_snapshot(server.clock().now())))
                    .ok());
    auto const repeated = server.post("/api/wifi/mutate", edit, writer);
    EXPECT_EQ(repeated.status, 200) << repeated.body;
    EXPECT_EQ(repeated.json().value("idempotent", false), true) << repeated.body;
    EXPECT_EQ(Json::parse(tirer_mutations_wifi(server.runtime()).value())["mutations"].size(), 1u);
}

Json first_access_login() {
    Json body = testing::login_body("nouveau");
    body["nouveau_sel_hex"] = "ffeeddccbbaa99887766554433221100";
    body["nouveau_pin_hash_hex"] = std::string(64, '3');
    body["nouveau_mdp_hash_hex"] = std::string(64, '4');
    body["code_invite"] = "123456";
    return body;
}

Json account_named(Json const& comptes, std::string const& id) {
    for (Json const& account : comptes) {
        if (account.value("id", "") == id)
            return account;
    }
    return nullptr;
}

// The secrets a collaborator chose at the first access, and the invitation the login used up, live
// only on the server until the owner's page has stored them. A restart before that must hand them
// out again: otherwise the owner's older copy comes back, the new PIN is refused at the next login
// and the used code opens the door again.
TEST(DurableAcknowledgement, FirstAccessSecretsAndAUsedInvitationSurviveARestartUntilStored) {
    for (bool const whole_file : {false, true}) {
        SCOPED_TRACE(whole_file ? "from the whole file" : "from the journal");
        testing::TemporaryFolder data;
        LoopbackServer server{data.path().string()};
        std::uint64_t received = 0;
        if (whole_file) {
            std::string const writer = server.login("gestion");
            ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), writer).status, 200);
            received = Json::parse(tirer_mutations_wifi(server.runtime()).value())["revision"];
        }
        ASSERT_EQ(server.post("/api/wifi/login", first_access_login()).status, 200);
        if (whole_file) {
            // The acknowledgement of an earlier pull writes the file whole and empties the journal.
            ASSERT_TRUE(tirer_mutations_wifi(server.runtime(), received).ok());
            ASSERT_FALSE(std::filesystem::exists(state_folder(data) / "wifi_state.json.journal"));
        }
        std::uint64_t const now = server.clock().now();

        Json const pulled = restarted_pull(data, now);
        Json const account = account_named(pulled["comptes_maj"], "c-new");
        ASSERT_TRUE(account.is_object()) << pulled.dump();
        EXPECT_EQ(account["pin_hash_hex"], std::string(64, '3'));
        EXPECT_EQ(account["premier_acces"], false);
        ASSERT_TRUE(pulled["invitations_maj"].is_array()) << pulled.dump();
        EXPECT_EQ(pulled["invitations_maj"][0]["statut"], "consomme");

        // What the owner changed meanwhile, which the server ignored while its own changes were
        // unpulled, is what the restart publishes: only the server's changes are laid over it.
        Json owner_snapshot = testing::sample_snapshot(now);
        owner_snapshot["comptes"][2]["actif"] = false;
        owner_snapshot["invitations"][3]["statut"] = "annulee";
        Json const merged = restarted_pull(data, now, false, owner_snapshot);
        EXPECT_EQ(account_named(merged["comptes_maj"], "c-oper")["actif"], false);
        EXPECT_EQ(account_named(merged["comptes_maj"], "c-new")["pin_hash_hex"],
                  std::string(64, '3'));
        EXPECT_EQ(merged["invitations_maj"][0]["statut"], "consomme");
        EXPECT_EQ(merged["invitations_maj"][3]["statut"], "annulee");

        // Once the page acknowledged them, a restart no longer brings that copy back.
        (void)restarted_pull(data, now, true);
        Json const later = restarted_pull(data, now);
        EXPECT_TRUE(later["comptes_maj"].is_null()) << later.dump();
        EXPECT_TRUE(later["invitations_maj"].is_null()) << later.dump();
    }
}

// A login that sets first-access secrets or uses up an invitation is answered only once its journal
// line holds them: confirmed but lost at a restart, the chosen PIN would be refused at the next
// login and the used code would open the door again. Refused, it leaves nothing behind, and the
// collaborator's retry goes through once the disk takes it. A login that changes nothing but its
// own session still opens it (a lost session only means logging in again after a restart).
TEST(DurableAcknowledgement, ALoginThatChangesAccessIsRefusedWhenItCannotBeWritten) {
    Json code_only = testing::login_body("operateur");
    code_only["code_invite"] = "123456";
    Json secrets_only = first_access_login();
    secrets_only.erase("code_invite");
    std::vector<std::pair<std::string, Json>> const logins{
        {"first access with its code", first_access_login()},
        {"first access without a code", secrets_only},
        {"a code only", code_only},
    };
    for (auto const& [name, body] : logins) {
        SCOPED_TRACE(name);
        testing::TemporaryFolder data;
        LoopbackServer server{data.path().string()};
        auto const access = [&] {
            return server.runtime().with_api_context([](ApiContext& context) {
                WifiState const& state = context.state;
                return Json{{"comptes", state.comptes},
                            {"invitations", state.invitations},
                            {"changes", {state.comptes_changes, state.invitations_changes}},
                            {"dirty", {state.comptes_dirty, state.invitations_dirty}},
                            {"sessions", state.sessions.size()}};
            });
        };
        Json const before = access();
        BlockedFile blocked{data, "wifi_state.json.journal"};

        auto const refused = server.post("/api/wifi/login", body);
        EXPECT_EQ(refused.status, 503) << refused.body;
        EXPECT_EQ(refused.json(), (Json{{"ok", false}, {"erreur", login_not_saved_message}}));
        EXPECT_EQ(access(), before);
        EXPECT_EQ(server.post("/api/wifi/login", testing::login_body("gestion")).status, 200);

        blocked.release();
        ASSERT_EQ(server.post("/api/wifi/login", body).status, 200);
        Json const pulled = restarted_pull(data, server.clock().now());
        Json const& changed =
            name == "a code only" ? pulled["invitations_maj"] : pulled["comptes_maj"];
        EXPECT_TRUE(changed.is_array()) << pulled.dump();
    }
}

// A kill between writing the whole file and removing the journal it covers leaves the journal
// behind: its copy of the accounts, older than the acknowledgement the file holds, must not be
// handed out again over what the owner changed since.
TEST(DurableAcknowledgement, AJournalLeftByAnInterruptedSaveDoesNotBringBackStoredAccounts) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    ASSERT_EQ(server.post("/api/wifi/login", first_access_login()).status, 200);
    std::filesystem::path const journal = state_folder(data) / "wifi_state.json.journal";
    std::string const left_behind = file_text(journal);
    std::uint64_t const received =
        Json::parse(tirer_mutations_wifi(server.runtime()).value())["revision"];
    ASSERT_TRUE(tirer_mutations_wifi(server.runtime(), received).ok());
    ASSERT_TRUE(std::filesystem::exists(state_folder(data) / "wifi_state.json"));
    std::ofstream{journal} << left_behind;

    Json const pulled = restarted_pull(data, server.clock().now());
    EXPECT_TRUE(pulled["comptes_maj"].is_null()) << pulled.dump();
    EXPECT_TRUE(pulled["invitations_maj"].is_null()) << pulled.dump();
    EXPECT_EQ(pulled["sessions"].size(), 1u);
}

TEST(DurableAcknowledgement, LeftoverTemporaryFilesAreRemovedAtStart) {
    testing::TemporaryFolder data;
    std::filesystem::create_directories(state_folder(data));
    // An unfinished write as a crash leaves it. The stream is a temporary, so the file is closed
    // before the restart reads the folder.
    std::ofstream{state_folder(data) / "wifi_state.json.tmp-a1B2c3"} << "{\"revision\":";
    std::ofstream{state_folder(data) / "notes.txt"} << "kept";
    (void)restarted_pull(data, 1'750'000'000'000);
    EXPECT_FALSE(std::filesystem::exists(state_folder(data) / "wifi_state.json.tmp-a1B2c3"));
    // Cleaning up goes by file name, so unrelated files in the folder must stay.
    EXPECT_TRUE(std::filesystem::exists(state_folder(data) / "notes.txt"));
}

// Everything a collaborator's request may carry at the limits is written, wrapped into the journal
// and then the whole state file, and read back after a restart: the loader accepts whatever the
// writer accepted.
TEST(RestartAtTheLimits, WhatWasAcknowledgedAtEachLimitIsReadBack) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const token = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-first", "first"), token).status, 200);
    std::uint64_t const first =
        Json::parse(tirer_mutations_wifi(server.runtime()).value())["revision"];

    // The whole body nests exactly as deep as a request may: {"record":{"x":[[...]]}}.
    std::size_t const arrays = limits::max_request_json_depth - 2;
    std::string const deep_body =
        R"({"type":"upsert","table":"budget_bac","op_uuid":"op-deep","record":{"id":"deep","x":)" +
        std::string(arrays, '[') + std::string(arrays, ']') + "}}";
    auto const deep = testing::http_post(server.port(), "/api/wifi/mutate", deep_body, token);
    ASSERT_EQ(deep.status, 200) << deep.body;
    Json large = upsert("op-large", "large");
    large["record"]["notes"] = std::string(limits::max_record_bytes - 400, 'n');
    auto const stored_large = server.post("/api/wifi/mutate", large, token);
    ASSERT_EQ(stored_large.status, 200) << stored_large.body;
    // The acknowledgement writes the whole state file with both still pending, then logins and
    // logouts append to its journal.
    ASSERT_TRUE(tirer_mutations_wifi(server.runtime(), first).ok());
    std::string const other = server.login("operateur");
    ASSERT_EQ(server.post("/api/wifi/logout", Json::object(), token).status, 200);

    RuntimeOptions options;
    options.data_folder = data.path().string();
    std::uint64_t const now = server.clock().now();
    options.clock = [now] { return now; };
    WifiRuntime restarted{std::move(options)};
    restarted.with_api_context([&](ApiContext& context) {
        apply_snapshot(context.state, testing::sample_snapshot(now));
        EXPECT_TRUE(load_state(context.state, context.data_folder, context.now_ms).ok());
        EXPECT_EQ(context.state.state_file_warning, "");
        EXPECT_EQ(context.state.applied_op_uuids,
                  (std::deque<std::string>{"op-first", "op-deep", "op-large"}));
        return 0;
    });
    Json const pulled = Json::parse(tirer_mutations_wifi(restarted).value());
    ASSERT_EQ(pulled["mutations"].size(), 2u) << "an acknowledged change was lost";
    EXPECT_EQ(pulled["mutations"][0]["record"], deep.json()["record"]);
    EXPECT_EQ(pulled["mutations"][1]["record"], stored_large.json()["record"]);
    ASSERT_EQ(pulled["sessions"].size(), 1u);
    EXPECT_EQ(pulled["sessions"][0]["identifiant"], "Operateur");
}

// A state file or journal that exists but cannot be read may hold changes and sessions nobody has
// pulled yet: sharing does not start on it, and nothing replaces or removes it, until the owner
// has made it readable again. A folder in place of the file, or a link to itself, fails to read
// even as root, where permissions would not.
TEST(DurableAcknowledgement, AStateFileThatCannotBeReadStopsTheStartAndIsNeverReplaced) {
    struct Obstacle {
        std::string name;
        std::function<void(std::filesystem::path const&)> make;
    };
    std::vector<Obstacle> const obstacles{
        {"a folder", [](auto const& path) { std::filesystem::create_directories(path / "x"); }},
        {"a link to itself",
         [](auto const& path) { std::filesystem::create_symlink(path.filename(), path); }},
    };
    for (std::string const name : {"wifi_state.json", "wifi_state.json.journal"}) {
        for (Obstacle const& obstacle : obstacles) {
            SCOPED_TRACE(name + " replaced by " + obstacle.name);
            testing::TemporaryFolder data;
            {
                LoopbackServer server{data.path().string()};
                std::string const token = server.login("gestion");
                ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
                ASSERT_TRUE(server.runtime().with_api_context(
                    [](ApiContext& context) { return context.save().ok(); }));
                ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-2", "r2"), token).status, 200);
            }
            std::filesystem::path const path = state_folder(data) / name;
            std::filesystem::path const kept = data.path() / "kept";
            std::filesystem::rename(path, kept);
            obstacle.make(path);

            RuntimeOptions options;
            options.data_folder = data.path().string();
            options.clock = [] { return std::uint64_t{5'000}; };
            WifiRuntime runtime{std::move(options)};
            auto const refused = demarrer_serveur_wifi(runtime, LoopbackServer::page(), 0,
                                                       compact(testing::sample_snapshot(5'000)));
            ASSERT_FALSE(refused.ok());
            EXPECT_FALSE(runtime.running().load());
            EXPECT_NE(refused.error().find("le partage n'est pas démarré"), std::string::npos)
                << refused.error();
            EXPECT_NE(refused.error().find(path.string()), std::string::npos) << refused.error();
            runtime.with_api_context([](ApiContext& context) {
                EXPECT_FALSE(context.save().ok()) << "a whole write would replace it unread";
                return 0;
            });
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
            if (name == "wifi_state.json") {
                EXPECT_TRUE(
                    std::filesystem::exists(state_folder(data) / "wifi_state.json.journal"));
            }

            // Once readable again, the next try takes everything back.
            std::filesystem::remove_all(path);
            std::filesystem::rename(kept, path);
            runtime.with_api_context([](ApiContext& context) {
                EXPECT_TRUE(load_state(context.state, context.data_folder, context.now_ms).ok());
                return 0;
            });
            Json const pulled = Json::parse(tirer_mutations_wifi(runtime).value());
            ASSERT_EQ(pulled["mutations"].size(), 2u) << pulled.dump();
            EXPECT_EQ(pulled["mutations"][1]["op_uuid"], "op-2");
            EXPECT_EQ(pulled["sessions"].size(), 1u);
        }
    }
}

// The page may ask to start sharing again while it is running (its status lagging the host): memory
// is newer than the file, which is not read again, so a file gone unreadable since cannot turn a
// running server into one that refuses every save.
TEST(DurableAcknowledgement, StartingARunningServerAgainDoesNotReadTheFileAgain) {
    testing::TemporaryFolder data;
    RuntimeOptions options;
    options.data_folder = data.path().string();
    options.clock = [] { return std::uint64_t{5'000}; };
    WifiRuntime runtime{std::move(options)};
    std::string const snapshot = compact(testing::sample_snapshot(5'000));
    ASSERT_TRUE(demarrer_serveur_wifi(runtime, LoopbackServer::page(), 0, snapshot).ok());
    ASSERT_TRUE(runtime.with_api_context([](ApiContext& context) { return context.save().ok(); }));
    std::filesystem::path const path = state_folder(data) / "wifi_state.json";
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "x");

    auto const again = demarrer_serveur_wifi(runtime, LoopbackServer::page(), 0, snapshot);
    EXPECT_TRUE(again.ok()) << (again.ok() ? "" : again.error());
    EXPECT_TRUE(runtime.running().load());
    runtime.with_api_context([](ApiContext& context) {
        EXPECT_EQ(context.state.state_file_unread, "");
        return 0;
    });
    arreter_serveur_wifi(runtime);
}

TEST(Sessions, ALoginAppendsWithoutRewritingTheQueueAndExpiredSessionsArePruned) {
    testing::TemporaryFolder data;
    LoopbackServer server{data.path().string()};
    std::string const token = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    std::uint64_t const received =
        Json::parse(tirer_mutations_wifi(server.runtime()).value())["revision"];
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-2", "r2"), token).status, 200);
    ASSERT_TRUE(tirer_mutations_wifi(server.runtime(), received).ok());
    std::string const whole = file_text(state_folder(data) / "wifi_state.json");
    ASSERT_NE(whole.find("op-2"), std::string::npos);

    server.clock().advance(limits::session_lifetime_ms + 1);
    (void)server.login("operateur");
    EXPECT_EQ(file_text(state_folder(data) / "wifi_state.json"), whole);
    std::string const journal = file_text(state_folder(data) / "wifi_state.json.journal");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 1);
    server.runtime().with_api_context([](ApiContext& context) {
        EXPECT_EQ(context.state.sessions.size(), 1u) << "a session past its 24 hours was kept";
        return 0;
    });
}

// The revision is the one expected after the merge, starting from 1 for an untouched state.
struct JournalCase {
    std::string name;
    std::string journal;
    std::vector<std::string> replayed; // op_uuids, in order
    std::uint64_t revision;
};

class JournalReplay : public ::testing::TestWithParam<JournalCase> {};

// Builds one journal entry as the merge reads it: compact JSON closed by a line break, which marks
// the entry as complete.
std::string line(std::string const& op_uuid, std::uint64_t revision) {
    return compact(Json{{"mutation", upsert(op_uuid, "r-" + op_uuid)}, {"revision", revision}}) +
           "\n";
}

TEST_P(JournalReplay, TakesOnlyCompleteLinesTheFileDoesNotCover) {
    WifiState state;
    merge_journal(state, GetParam().journal, 10, 1000);
    std::vector<std::string> replayed;
    for (MutationWifi const& mutation : state.pending_mutations)
        replayed.push_back(mutation.op_uuid);
    EXPECT_EQ(replayed, GetParam().replayed);
    EXPECT_EQ(state.revision, GetParam().revision);
    EXPECT_EQ(state.applied_op_uuids.size(), replayed.size());
}

// With the file at 10, entries 9 and 10 are dropped and 11 is kept, so the limit itself counts as
// covered. The cut entry for "b" has 30 characters and no line break, so the revision stays at 11.
// A complete line that is not a usable change is skipped, with its revision 12 ignored, and
// reading goes on to 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalReplay,
    ::testing::Values(
        JournalCase{"Empty", "", {}, 1},
        JournalCase{"Newer", line("a", 11) + line("b", 12), {"a", "b"}, 12},
        JournalCase{"CoveredByTheFile", line("a", 9) + line("b", 10) + line("c", 11), {"c"}, 11},
        JournalCase{"CutShortByACrash", line("a", 11) + line("b", 12).substr(0, 30), {"a"}, 11},
        JournalCase{"NotAChange",
                    R"({"mutation":{"type":"upsert"},"revision":12})"
                    "\n" +
                        line("c", 13),
                    {"c"},
                    13}),
    [](auto const& info) { return info.param.name; });

} // namespace
} // namespace dorven::lan

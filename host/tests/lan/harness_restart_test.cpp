#include "lan/sessions.hpp"
#include "lan_test_support.hpp"
#include "platform/socket.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace dorven::lan {
namespace {

// The harness executable, driven through its standard input and output as the end-to-end tests
// drive it.
class Harness {
public:
    // If a pipe cannot be made, the members keep their defaults, so a later call fails to write
    // and returns null.
    explicit Harness(std::string const& data_home) {
        int input[2];
        int output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // The child must not keep the parent's ends. Holding the writing end of its own input, it
        // would never see that input end, and the destructor would wait forever.
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            // The inherited value is left out before the new one is added, because with two
            // entries of one name it is unclear which the child would read.
            if (!std::string_view{*entry}.starts_with("XDG_DATA_HOME="))
                variables.emplace_back(*entry);
        }
        variables.push_back("XDG_DATA_HOME=" + data_home);
        // Filled only once the list of strings is complete: adding to that list can move the
        // strings and leave these pointers dangling. The closing null marks the end for the spawn
        // call.
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // A writable copy, since argv takes pointers to non-const characters.
        std::string program = DORVEN_LAN_HARNESS;
        char* argv[] = {program.data(), nullptr};
        // Zero means success; the result is kept so that the destructor waits only for a process
        // that exists.
        m_spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // The child's ends have just been closed here, so reading reports the end of the output
        // once the harness has exited.
        m_input = input[1];
        m_output = ::fdopen(output[0], "r");
    }

    // Closing the input comes first, as the tests rely on the harness ending when its input ends.
    // Waiting for the exit then lets the next run take over the port and the files.
    ~Harness() {
        ::close(m_input);
        if (m_output != nullptr)
            std::fclose(m_output);
        int status = 0;
        if (m_spawned)
            ::waitpid(m_pid, &status, 0);
    }

    // Strictly one line out and one line back, so calls must not overlap. A failed write gives
    // null, and an answer that is not JSON gives a discarded value instead of an exception.
    Json call(std::string const& command, Json const& arguments = Json::object()) {
        std::string const line = compact(Json{{"cmd", command}, {"args", arguments}}) + "\n";
        if (::write(m_input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return Json{};
        std::string answer;
        // Kept as an int, because EOF lies outside the range of a character.
        int c = 0;
        while ((c = std::fgetc(m_output)) != EOF && c != '\n')
            answer += static_cast<char>(c);
        return Json::parse(answer, nullptr, false);
    }

    // As a crash or kill -9 would: no end of input, nothing finished.
    void kill_now() {
        if (m_spawned)
            ::kill(m_pid, SIGKILL);
    }

    // The command's value parsed as the page parses it.
    Json value(std::string const& command, Json const& arguments = Json::object()) {
        Json const answer = call(command, arguments);
        EXPECT_TRUE(answer.contains("ok")) << answer;
        // A text result is itself JSON and is parsed a second time; other results, such as null,
        // are passed on unchanged.
        return answer.contains("ok") && answer["ok"].is_string()
                   ? Json::parse(answer["ok"].get<std::string>())
                   : answer.value("ok", Json{});
    }

private:
    bool m_spawned = false;
    pid_t m_pid = 0;
    int m_input = -1;
    std::FILE* m_output = nullptr;
};

// Port 0 lets the system pick a free one. The listener lives only within this function, and 0 is
// returned if listening fails.
std::uint16_t free_port() {
    auto listener = platform::listen_tcp(0);
    return listener ? platform::local_endpoint(listener.value()).value().port : 0;
}

// Sent once before the restart and once after it, with the same op_uuid both times.
Json upsert_r1() {
    return Json{{"type", "upsert"},
                {"table", "budget_bac"},
                {"op_uuid", "op-restart"},
                {"record", {{"id", "r1"}, {"libelle", "Transport"}}}};
}

TEST(HarnessRestart, PendingChangesSessionsAndOperationIdsSurvive) {
    testing::TemporaryFolder data;
    std::uint16_t const requested = free_port();
    auto const now = static_cast<std::uint64_t>(std::time(nullptr)) * 1000;
    std::string const snapshot = compact(testing::sample_snapshot(now));
    std::string token;
    std::uint16_t port = 0;
    {
        Harness harness{data.path().string()};
        Json const status = harness.value("demarrer_serveur_wifi",
                                          {{"port", requested}, {"snapshotJson", snapshot}});
        ASSERT_EQ(status["actif"], true) << status;
        port = status["port"].get<std::uint16_t>();
        auto const login =
            testing::http_post(port, "/api/wifi/login", compact(testing::login_body("gestion")));
        ASSERT_EQ(login.status, 200) << login.body;
        token = login.json()["token"];
        ASSERT_EQ(testing::http_post(port, "/api/wifi/mutate", compact(upsert_r1()), token).status,
                  200);
    }
    // The state file and the journal of changes accepted since it was last written whole.
    std::stringstream stored;
    for (char const* name : {"wifi_state.json", "wifi_state.json.journal"}) {
        // A login only appends to the journal: the whole file may not exist yet.
        std::ifstream file{data.path() / "DORVEN" / "com.dorven.test" / name};
        if (file)
            stored << file.rdbuf();
    }
    EXPECT_EQ(stored.str().find(token), std::string::npos) << "the bearer token is on disk";
    EXPECT_NE(stored.str().find("op-restart"), std::string::npos);

    {
        Harness harness{data.path().string()};
        Json const status =
            harness.value("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot}});
        ASSERT_EQ(status["sessions"].size(), 1u) << status;
        std::string const handle = status["sessions"][0]["token"];
        EXPECT_EQ(handle, sha256_hex(token));

        auto const copy = testing::http_get(port, "/api/wifi/snapshot", token);
        ASSERT_EQ(copy.status, 200) << copy.body;
        EXPECT_EQ(copy.json()["tables"]["budget_bac"][0]["id"], "r1");
        auto const repeated =
            testing::http_post(port, "/api/wifi/mutate", compact(upsert_r1()), token);
        EXPECT_EQ(repeated.json()["idempotent"], true);

        Json const pulled = harness.value("tirer_mutations_wifi");
        ASSERT_EQ(pulled["mutations"].size(), 1u);
        EXPECT_EQ(pulled["mutations"][0]["op_uuid"], "op-restart");
        harness.value("tirer_mutations_wifi", {{"revision_recue", pulled["revision"]}});

        EXPECT_TRUE(harness.call("revoquer_session_wifi", {{"token", handle}})["ok"].is_null());
        EXPECT_EQ(testing::http_get(port, "/api/wifi/snapshot", token).json()["erreur"],
                  "Session révoquée par le Propriétaire.");
    }
    {
        Harness harness{data.path().string()};
        harness.value("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot}});
        Json const pulled = harness.value("tirer_mutations_wifi");
        EXPECT_EQ(pulled["mutations"], Json::array()) << "a pulled change came back";
        EXPECT_EQ(pulled["sessions"], Json::array());
    }
}

// The owner's page is killed with the host, at any point of a pull: before the answer reached its
// database, or right after it acknowledged it. Nothing acknowledged to a collaborator is lost, and
// nothing acknowledged by the page comes back.
TEST(HarnessRestart, AKillAtAnyPointOfAPullLosesNothing) {
    testing::TemporaryFolder data;
    auto const now = static_cast<std::uint64_t>(std::time(nullptr)) * 1000;
    std::string const snapshot = compact(testing::sample_snapshot(now));
    std::uint16_t port = free_port();
    constexpr int changes = 30;
    std::uint64_t received = 0;
    {
        Harness harness{data.path().string()};
        port = harness
                   .value("demarrer_serveur_wifi",
                          {{"port", port}, {"snapshotJson", snapshot}})["port"]
                   .get<std::uint16_t>();
        std::string const token =
            testing::http_post(port, "/api/wifi/login", compact(testing::login_body("gestion")))
                .json()["token"];
        for (int i = 0; i < changes; ++i) {
            Json change = upsert_r1();
            change["op_uuid"] = "op-" + std::to_string(i);
            change["record"]["id"] = "r" + std::to_string(i);
            ASSERT_EQ(testing::http_post(port, "/api/wifi/mutate", compact(change), token).status,
                      200);
        }
        Json const pulled = harness.value("tirer_mutations_wifi");
        ASSERT_EQ(pulled["mutations"].size(), std::size_t{changes});
        received = pulled["revision"];
        harness.kill_now();
    }
    {
        Harness harness{data.path().string()};
        harness.value("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot}});
        Json const again = harness.value("tirer_mutations_wifi");
        ASSERT_EQ(again["mutations"].size(), std::size_t{changes}) << "a pulled batch was lost";
        EXPECT_EQ(again["mutations"][changes - 1]["op_uuid"], "op-" + std::to_string(changes - 1));
        EXPECT_EQ(again["revision"], received);
        Json const acknowledged =
            harness.value("tirer_mutations_wifi", {{"revision_recue", again["revision"]}});
        EXPECT_EQ(acknowledged["mutations"], Json::array());
        harness.kill_now();
    }
    {
        Harness harness{data.path().string()};
        harness.value("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot}});
        EXPECT_EQ(harness.value("tirer_mutations_wifi")["mutations"], Json::array())
            << "an acknowledged change came back";
    }
}

TEST(Harness, RevisionReceivedMustBeAWholeNumber) {
    testing::TemporaryFolder data;
    Harness harness{data.path().string()};
    for (Json const& bad : {Json(-1), Json(1.5), Json("5"), Json(9007199254740992ULL)}) {
        Json const answer = harness.call("tirer_mutations_wifi", {{"revision_recue", bad}});
        EXPECT_EQ(answer.value("err", ""),
                  "Commande tirer_mutations_wifi : argument « revision_recue » invalide (entier "
                  "positif ou nul attendu)")
            << bad;
        EXPECT_TRUE(
            harness.call("maj_snapshot_wifi", {{"snapshotJson", "{}"}, {"revision_recue", bad}})
                .contains("err"));
    }
    EXPECT_TRUE(harness.call("tirer_mutations_wifi", {{"revision_recue", nullptr}}).contains("ok"));
    EXPECT_TRUE(harness.call("tirer_mutations_wifi", {{"revision_recue", 0}}).contains("ok"));
}

TEST(Harness, AnswersEachCommandOnOneLine) {
    testing::TemporaryFolder data;
    Harness harness{data.path().string()};
    // Compared as text, so the order of the keys and the values before a start are part of what is
    // checked.
    EXPECT_EQ(
        harness.call("etat_serveur_wifi")["ok"],
        R"({"actif":false,"ip":"127.0.0.1","port":47820,"revision":1,"sessions":[],"url_base":""})");
    // Stopping a server that was never started is not an error.
    EXPECT_TRUE(harness.call("arreter_serveur_wifi")["ok"].is_null());
    // The port 70000 is above the largest possible, 65535. The next case shows that a port written
    // as text is refused rather than converted.
    EXPECT_TRUE(harness.call("demarrer_serveur_wifi", {{"port", 70000}, {"snapshotJson", "{}"}})
                    .contains("err"));
    EXPECT_TRUE(harness.call("demarrer_serveur_wifi", {{"port", "47820"}, {"snapshotJson", "{}"}})
                    .contains("err"));
    EXPECT_TRUE(harness.call("revoquer_session_wifi").contains("err"));
    // A snapshot is accepted while the server is stopped and moves the revision from 1 to 2, so
    // the refused starts above did not count.
    EXPECT_EQ(harness.call("maj_snapshot_wifi", {{"snapshotJson", "{}"}})["ok"],
              R"({"ok":true,"revision":2})");
    // Even an unknown command gets its line, which keeps commands and answers in step.
    EXPECT_EQ(harness.call("commande_inconnue").contains("err"), true);
}

} // namespace
} // namespace dorven::lan

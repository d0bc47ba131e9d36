/*
 * Drives the same changes through a LoopbackServer: a test logs in, posts to /api/wifi/mutate,
 * then reads the result back as a device (/api/wifi/snapshot) and as the owner's page
 * (tirer_mutations_wifi). The page's side is a cycle of pulling pending changes, storing them and
 * acknowledging the revision of that answer, either with the next pull or with a published
 * snapshot. Until then the server keeps handing the changes out. A snapshot that fixes the
 * starting records has to be published before the change under test, and the last test runs many
 * writers at once against one server.
 */
#include "lan/lan_commands.hpp"
#include "lan_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <regex>
#include <thread>

namespace dorven::lan {
namespace {

using testing::LoopbackServer;

// The complete body of a refusal; comparing against it also proves that no extra member is sent.
Json refused(std::string const& message) {
    return Json{{"ok", false}, {"erreur", message}};
}

// No base_version is set by default, so the version check is skipped unless `extra` brings one.
Json upsert(std::string const& op_uuid, std::string const& id, Json extra = Json::object()) {
    Json body{{"type", "upsert"},
              {"table", "budget_bac"},
              {"op_uuid", op_uuid},
              {"record", {{"id", id}, {"libelle", "Calculatrice"}, {"est_exemple", true}}}};
    // The merge is on the outer level only: a "record" in `extra` would replace the whole record,
    // not add members to it.
    body.update(extra);
    return body;
}

// Publishes a snapshot whose "budget_bac" holds `records`.
void publish_records(LoopbackServer& server, Json records) {
    Json snapshot = testing::sample_snapshot(server.clock().now());
    snapshot["tables"]["budget_bac"] = std::move(records);
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), compact(snapshot)).ok());
}

struct VersionCase {
    // Becomes part of the test's name, so it must consist of letters, digits and underscores.
    std::string name;
    // A Json and not an int, so that a case can also store a version as text.
    Json stored_version; // null: the record is not on the server
    Json extra;
    int status;
    int version; // stored (200) or current (409)
};

class VersionConflict : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionConflict, RefusesOnlyChangesMadeFromAnOlderVersionUnlessForced) {
    LoopbackServer server;
    // Published before the login and the change, so the stored version is in place when the upsert
    // arrives. A null version leaves the server as it started.
    if (!GetParam().stored_version.is_null())
        publish_records(server, Json::array({{{"id", "r1"},
                                              {"version_enregistrement", GetParam().stored_version},
                                              {"cree_le", "2024-01-02T03:04:05.006Z"}}}));
    std::string const token = server.login("gestion");
    auto const answer =
        server.post("/api/wifi/mutate", upsert("op-1", "r1", GetParam().extra), token);
    ASSERT_EQ(answer.status, GetParam().status) << answer.body;
    Json const json = answer.json();
    if (answer.status == 409) {
        EXPECT_EQ(json["conflit"], true);
        EXPECT_EQ(json["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");
        // The answer brings the server's record along, so the page can show what the edit collided
        // with.
        EXPECT_EQ(json["current"]["version_enregistrement"], GetParam().version);
        // A conflict queues nothing for the owner either.
        EXPECT_EQ(Json::parse(tirer_mutations_wifi(server.runtime()).value())["mutations"],
                  Json::array());
        return;
    }
    EXPECT_EQ(json["record"]["version_enregistrement"], GetParam().version);
    // A new record gets one and the same instant for creation and change; an existing one keeps
    // its creation date through later upserts.
    EXPECT_EQ(json["record"]["cree_le"], GetParam().stored_version.is_null()
                                             ? json["record"]["modifie_le"]
                                             : Json("2024-01-02T03:04:05.006Z"));
}

// An accepted change gets the larger of the stored and the base version, plus one. Stored 3 with
// base 5 gives 6, and stored 3 with a forced base 2 gives 4. A stored "3" is text and counts as 0,
// so base 1 is not older and the result is 2. For a record the server does not have, the base is
// ignored and the version starts at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionConflict,
    ::testing::Values(VersionCase{"OlderBase", 3, {{"base_version", 2}}, 409, 3},
                      VersionCase{
                          "OlderBaseForced", 3, {{"base_version", 2}, {"force", true}}, 200, 4},
                      VersionCase{"NewerBase", 3, {{"base_version", 5}}, 200, 6},
                      VersionCase{"SameBase", 3, {{"base_version", 3}}, 200, 4},
                      VersionCase{"NoBase", 3, Json::object(), 200, 4},
                      VersionCase{"UnknownRecord", nullptr, {{"base_version", 7}}, 200, 1},
                      VersionCase{"VersionAsText", "3", {{"base_version", 1}}, 200, 2}),
    [](auto const& info) { return info.param.name; });

TEST(Mutation, AVersionThatWouldPassWhatThePageHoldsIsRefused) {
    LoopbackServer server;
    publish_records(server,
                    Json::array({{{"id", "r1"}, {"version_enregistrement", limits::max_version}},
                                 {{"id", "r2"}, {"version_enregistrement", 7}}}));
    std::string const token = server.login("gestion");
    // r1 already holds the largest version, so the plus one has no room and the change is refused,
    // neither wrapped nor kept at the same number.
    auto const at_the_top = server.post("/api/wifi/mutate", upsert("op-1", "r1"), token);
    EXPECT_EQ(at_the_top.status, 400);
    EXPECT_EQ(at_the_top.json(),
              refused("Numéro de version hors limites (au plus 9007199254740991)."));
    // The highest base that still leaves room: it is newer than the stored 7, so the result is the
    // base plus one, exactly max_version.
    auto const highest =
        server.post("/api/wifi/mutate",
                    upsert("op-2", "r2", {{"base_version", limits::max_version - 1}}), token);
    EXPECT_EQ(highest.json()["record"]["version_enregistrement"], limits::max_version);
    // A stale edit of that record still conflicts.
    EXPECT_EQ(
        server.post("/api/wifi/mutate", upsert("op-3", "r2", {{"base_version", 7}}), token).status,
        409);
}

TEST(Mutation, AcceptedUpsertIsStoredQueuedAndClearsItsMarker) {
    LoopbackServer server;
    Json snapshot = testing::sample_snapshot(server.clock().now());
    // Both markers share the id "r1" and differ in their table, so removing by id alone would take
    // the second one too.
    snapshot["tombstones"] =
        Json::array({{{"table", "budget_bac"}, {"id", "r1"}}, {{"table", "autre"}, {"id", "r1"}}});
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), compact(snapshot)).ok());
    std::string const token = server.login("operateur");
    // Shows that the record is really absent beforehand and can only come from the upsert below.
    EXPECT_EQ(server.get("/api/wifi/snapshot", token).json()["tables"]["budget_bac"],
              Json::array());
    Json body = upsert("op-1", "r1");
    // Sent as true to show that the server overrides this member, while est_exemple keeps the
    // value it was sent with.
    body["record"]["est_formation"] = true;
    auto const answer = server.post("/api/wifi/mutate", body, token);
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json const record = answer.json()["record"];
    // A published snapshot takes a revision as well: a first upsert without the extra snapshot
    // ends at 3, here at 4.
    EXPECT_EQ(answer.json()["revision"], 4);
    EXPECT_EQ(record["op_uuid"], "op-1");
    EXPECT_EQ(record["est_formation"], false);
    EXPECT_EQ(record["est_exemple"], true);
    EXPECT_TRUE(std::regex_match(record["modifie_le"].get<std::string>(),
                                 std::regex{R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"}));

    Json const copy = server.get("/api/wifi/snapshot", token).json();
    // Devices read exactly the record the writer got back, server members included.
    EXPECT_EQ(copy["tables"]["budget_bac"], Json::array({record}));
    EXPECT_EQ(copy["tombstones"], Json::array({{{"table", "autre"}, {"id", "r1"}}}));
    // The copy describes the logged-in account but must not carry its PIN hash to the device.
    EXPECT_FALSE(copy["compte"].contains("pin_hash_hex"));

    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    // The queue holds the record as stored, not as sent, together with the name of the account
    // that made the change, so the page can store it without computing versions or dates itself.
    EXPECT_EQ(pulled["mutations"], Json::array({{{"op_uuid", "op-1"},
                                                 {"type", "upsert"},
                                                 {"table", "budget_bac"},
                                                 {"record", record},
                                                 {"utilisateur", "Operateur"}}}));
}

TEST(Mutation, DeleteOfAnUnknownRecordAddsAMarkerWithoutCreatingTheTable) {
    LoopbackServer server;
    std::string const token = server.login("gestion");
    auto const answer = server.post(
        "/api/wifi/mutate",
        Json{{"type", "delete"}, {"table", "epreuves_dossier_bac"}, {"op_uuid", "d1"}, {"id", "x"}},
        token);
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json const copy = server.get("/api/wifi/snapshot", token).json();
    // An empty table in the copy would suggest a table the owner never published.
    EXPECT_FALSE(copy["tables"].contains("epreuves_dossier_bac"));
    ASSERT_EQ(copy["tombstones"].size(), 1u);
    EXPECT_EQ(copy["tombstones"][0]["deleted_by"], "Gestion");
    EXPECT_EQ(copy["tombstones"][0]["id"], "x");
    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    // A queued delete carries only the id, where an upsert carries the whole record.
    EXPECT_EQ(pulled["mutations"][0]["type"], "delete");
    EXPECT_EQ(pulled["mutations"][0]["id"], "x");
}

struct RefusalCase {
    std::string name;
    // Empty means no login, and the request goes out without a token.
    std::string account;
    std::string body; // raw text
    int status;
    std::string message;
};

class MutationRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MutationRefusal, IsCheckedInOrderAndChangesNothing) {
    LoopbackServer server;
    std::string const token = GetParam().account.empty() ? "" : server.login(GetParam().account);
    // Uses http_post directly because LoopbackServer::post takes a Json, which could not carry a
    // malformed body.
    auto const answer =
        testing::http_post(server.port(), "/api/wifi/mutate", GetParam().body, token);
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_EQ(answer.json(), refused(GetParam().message));
    // Whatever the reason for the refusal, the owner must find nothing to pull.
    EXPECT_EQ(Json::parse(tirer_mutations_wifi(server.runtime()).value())["mutations"],
              Json::array());
}

// Several cases break more than one rule to pin the order of the checks. "{}" without a session
// gets 401, not a complaint about its members; a reader's unreadable body gets 403; a body that
// cannot be read gets the table/op_uuid message, so that check comes before the one on the type.
// 300,000 filler bytes exceed 256 Kio (262,144). 250 arrays inside the record and the body make
// 252 levels, and such a body is dropped whole, which is why its valid table and op_uuid are
// reported as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MutationRefusal,
    ::testing::Values(
        RefusalCase{"NoSession", "", "{}", 401, "Jeton de session manquant."},
        RefusalCase{"ReaderWithMalformedBody", "lecteur", "{pas du json", 403,
                    "Rôle Lecteur : accès strictement en lecture seule."},
        RefusalCase{"OperatorDeleting", "operateur",
                    R"({"type":"delete","table":"budget_bac","op_uuid":"d","id":"r"})", 403,
                    "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
        RefusalCase{"MissingTable", "gestion", R"({"type":"upsert","op_uuid":"o"})", 400,
                    "Paramètres de mutation incomplets (table/op_uuid)."},
        RefusalCase{"OpUuidNotAText", "gestion",
                    R"({"type":"upsert","table":"budget_bac","op_uuid":5})", 400,
                    "Paramètres de mutation incomplets (table/op_uuid)."},
        RefusalCase{"NoRecord", "gestion",
                    R"({"type":"upsert","table":"budget_bac","op_uuid":"o"})", 400,
                    "Enregistrement manquant."},
        RefusalCase{"RecordWithoutId", "gestion",
                    R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":""}})",
                    400, "Identifiant d'enregistrement manquant."},
        RefusalCase{"DeleteWithoutId", "gestion",
                    R"({"type":"delete","table":"budget_bac","op_uuid":"o"})", 400,
                    "Identifiant à supprimer manquant."},
        RefusalCase{"UnknownType", "gestion",
                    R"({"type":"patch","table":"budget_bac","op_uuid":"o"})", 400,
                    "Type de mutation inconnu."},
        RefusalCase{"BaseVersionBeyondThePage", "gestion",
                    R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r"},)"
                    R"("base_version":18446744073709551615})",
                    400,
                    "Numéro de version de départ invalide : un entier positif ou nul est attendu."},
        RefusalCase{"BaseVersionJustBeyondThePage", "gestion",
                    R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r"},)"
                    R"("base_version":9007199254740992})",
                    400,
                    "Numéro de version de départ invalide : un entier positif ou nul est attendu."},
        RefusalCase{"BaseVersionAsText", "gestion",
                    R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r"},)"
                    R"("base_version":"5"})",
                    400,
                    "Numéro de version de départ invalide : un entier positif ou nul est attendu."},
        RefusalCase{"TableOutsideTheModules", "gestion",
                    R"({"type":"upsert","table":"comptes","op_uuid":"o","record":{"id":"r"}})", 400,
                    "Table inconnue : seules les tables des cinq modules peuvent être modifiées."},
        RefusalCase{
            "RecordTooLarge", "gestion",
            R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r","notes":")" +
                std::string(300'000, 'x') + "\"}}",
            413, "Fiche trop volumineuse : 256 Kio au plus une fois enregistrée."},
        // Deeper than requests may nest, though the state file could still hold it: whatever a
        // request stores must stay readable once wrapped into the state file.
        RefusalCase{
            "NestedJustBeyondTheRequestLimit", "gestion",
            R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r","x":)" +
                std::string(250, '[') + std::string(250, ']') + "}}",
            400, "Paramètres de mutation incomplets (table/op_uuid)."},
        RefusalCase{
            "DeeplyNestedBody", "gestion",
            R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r","x":)" +
                std::string(300, '[') + std::string(300, ']') + "}}",
            400, "Paramètres de mutation incomplets (table/op_uuid)."}),
    [](auto const& info) { return info.param.name; });

TEST(Mutation, OperatorMayUpsertAndTheSameOperationIsAppliedOnce) {
    LoopbackServer server;
    std::string const token = server.login("operateur");
    EXPECT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    auto const repeated = server.post("/api/wifi/mutate", upsert("op-1", "r1"), token);
    // Compared as text: the members come in alphabetical order, no record is returned, and the
    // revision is still the one the first request produced.
    EXPECT_EQ(repeated.body, R"({"idempotent":true,"ok":true,"revision":3})");
    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    // Sending an operation twice must not queue it twice, or the owner would apply it twice.
    EXPECT_EQ(pulled["mutations"].size(), 1u);
}

TEST(Mutation, RemembersTheLastThousandOperationIds) {
    LoopbackServer server;
    std::string const token = server.login("gestion");
    // Runs from 0 to 1000 inclusive, so 1001 ids are sent and op-0 is the one pushed out.
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(server
                      .post("/api/wifi/mutate",
                            upsert("op-" + std::to_string(i), "r" + std::to_string(i)), token)
                      .status,
                  200);
    // Asked before op-0, because a repeat adds no id and so leaves the list as the loop built it.
    auto const last = server.post("/api/wifi/mutate", upsert("op-1000", "r1000"), token);
    EXPECT_EQ(last.json()["idempotent"], true);
    // The forgotten op-0 counts as a new change. It names no base version, so it does not conflict
    // and takes r0 from version 1 to 2.
    auto const first = server.post("/api/wifi/mutate", upsert("op-0", "r0"), token);
    EXPECT_FALSE(first.json().contains("idempotent"));
    EXPECT_EQ(first.json()["record"]["version_enregistrement"], 2);
}

TEST(Pull, HandsOutEverythingAgainUntilThePageAcknowledgesTheRevisionItStored) {
    LoopbackServer server;
    // Joining with a code alters the invitations, which gives the pull something to report besides
    // mutations.
    ASSERT_EQ(server.post("/api/wifi/rejoindre", Json{{"code", "123456"}}).status, 200);
    std::string const token = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    Json const first = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    EXPECT_EQ(first["mutations"].size(), 1u);
    EXPECT_TRUE(first["invitations_maj"].is_array());
    // Null tells the page that nothing changed there; an array, even an empty one, is a new value
    // to store.
    EXPECT_TRUE(first["comptes_maj"].is_null());

    // The answer never reached the page's database (page restarted): everything again.
    Json const again = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    EXPECT_EQ(again["mutations"], first["mutations"]);
    EXPECT_EQ(again["invitations_maj"], first["invitations_maj"]);

    // A change accepted after the stored answer stays pending after the acknowledgement.
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-2", "r2"), token).status, 200);
    // Acknowledges the first answer only. op-1 is covered by its revision and leaves the queue,
    // while op-2 was accepted later and stays.
    Json const next =
        Json::parse(tirer_mutations_wifi(server.runtime(), first["revision"]).value());
    ASSERT_EQ(next["mutations"].size(), 1u);
    EXPECT_EQ(next["mutations"][0]["op_uuid"], "op-2");
    // No join happened after the acknowledged answer, so the invitations count as stored.
    EXPECT_TRUE(next["invitations_maj"].is_null());
    EXPECT_TRUE(next["comptes_maj"].is_null());

    // A revision beyond every answer given removes nothing that was never handed out.
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-3", "r3"), token).status, 200);
    // The number is held to the last answer given: op-2 was in that answer and goes, op-3 was in
    // none and stays. Taken literally, 1,000,000 would erase op-3 before the owner ever saw it.
    Json const bogus = Json::parse(tirer_mutations_wifi(server.runtime(), 1'000'000).value());
    ASSERT_EQ(bogus["mutations"].size(), 1u);
    EXPECT_EQ(bogus["mutations"][0]["op_uuid"], "op-3");
    EXPECT_EQ(bogus["sessions"].size(), 1u);
}

TEST(Pull, AccountChangesStayDirtyWhenTheServerChangedThemAfterTheStoredAnswer) {
    LoopbackServer server;
    ASSERT_EQ(server.post("/api/wifi/rejoindre", Json{{"code", "123456"}}).status, 200);
    Json const first = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    ASSERT_TRUE(first["invitations_maj"].is_array());
    // Another join changes the invitations again before the page acknowledges the first answer.
    ASSERT_EQ(server.post("/api/wifi/rejoindre", Json{{"code", "123456"}}).status, 200);
    // The acknowledged revision is older than the second join. Clearing the mark on any
    // acknowledgement would lose that join, so the revision of the last change has to be compared.
    Json const second =
        Json::parse(tirer_mutations_wifi(server.runtime(), first["revision"]).value());
    EXPECT_TRUE(second["invitations_maj"].is_array()) << "a newer change was dropped";
    // Published back with that answer acknowledged: the snapshot's invitations are taken again.
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), R"({"invitations":[]})",
                                  second["revision"].get<std::uint64_t>())
                    .ok());
    Json const third = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    EXPECT_TRUE(third["invitations_maj"].is_null());
}

TEST(Pull, APublishedSnapshotAcknowledgesAndNoLongerReplaysWhatThePageStored) {
    LoopbackServer server;
    std::string const token = server.login("gestion");
    ASSERT_EQ(server.post("/api/wifi/mutate", upsert("op-1", "r1"), token).status, 200);
    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    // The page applied op-1, then deleted r1 itself before publishing.
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), R"({"tables":{"budget_bac":[]}})",
                                  pulled["revision"].get<std::uint64_t>())
                    .ok());
    EXPECT_EQ(server.get("/api/wifi/snapshot", token).json()["tables"]["budget_bac"],
              Json::array());
    // The queue is empty without a separate acknowledging pull.
    EXPECT_EQ(Json::parse(tirer_mutations_wifi(server.runtime()).value())["mutations"],
              Json::array());
}

TEST(Concurrency, EveryAcceptedChangeIsPulledOnceInAcceptanceOrder) {
    // Twenty writers share 127.0.0.1, and a connection a writer has closed may still count until
    // its thread notices: the per-address share is not what this test is about.
    limits::ConnectionLimits limits;
    limits.max_connections_per_address = limits.max_connections;
    LoopbackServer server{std::nullopt, "/nonexistent-dorven-dist", limits};
    std::string const token = server.login("gestion");
    constexpr int threads = 20;
    constexpr int per_thread = 200;
    std::mutex lock;
    // Filled in the order the answers come back, which may differ from the order of acceptance;
    // the revision allows sorting it afterwards.
    std::vector<std::pair<std::uint64_t, std::string>> accepted; // revision, op_uuid
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and outlives them through the joins below.
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) {
                std::string const op = "op-" + std::to_string(t) + "-" + std::to_string(i);
                // Half the changes go to one shared record, so they also race on its version.
                std::string const id = i % 2 == 0 ? "shared" : op;
                auto const answer = server.post("/api/wifi/mutate", upsert(op, id), token);
                // A failed request is only skipped here; the count after the joins turns it into a
                // test failure.
                if (answer.status != 200)
                    continue;
                // Guards only the list. The requests run outside the lock, otherwise the writers
                // would take turns and nothing would race.
                std::lock_guard const guard{lock};
                accepted.emplace_back(answer.json()["revision"].get<std::uint64_t>(), op);
            }
        });
    }
    // Every writer must be done before the list is read without the lock.
    for (auto& worker : workers)
        worker.join();
    ASSERT_EQ(accepted.size(), std::size_t{threads * per_thread});
    // Sorts by revision first. Each accepted change has its own, so this is the order in which the
    // server took them.
    std::sort(accepted.begin(), accepted.end());
    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    ASSERT_EQ(pulled["mutations"].size(), accepted.size());
    // Compares position by position, so a lost, doubled or swapped entry in the queue shows up at
    // its index.
    for (std::size_t i = 0; i < accepted.size(); ++i)
        ASSERT_EQ(pulled["mutations"][i]["op_uuid"], accepted[i].second) << i;
    Json const copy = server.get("/api/wifi/snapshot", token).json();
    Json const& records = copy["tables"]["budget_bac"];
    auto const shared = std::find_if(records.begin(), records.end(),
                                     [](Json const& r) { return r["id"] == "shared"; });
    ASSERT_NE(shared, records.end());
    // Each of the 20 writers sends 100 of its 200 changes to this record, and each adds one to its
    // version: 2000 in the end. Two changes computed from the same stored version would leave it
    // lower.
    EXPECT_EQ((*shared)["version_enregistrement"], threads * per_thread / 2);
}

} // namespace
} // namespace dorven::lan

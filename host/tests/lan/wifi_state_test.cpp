/*
 * Checks the state that the server shares: what a snapshot may change in it, how pending changes
 * are replayed on the tables, and what survives a trip through wifi_state.json. A few tests go
 * through a WifiRuntime and JSON text, while the others call the functions on a bare WifiState and
 * look at its fields. The session and file functions get the current time as a number of
 * milliseconds, so expiry and dated names can be tested with small made-up times. A recurring rule
 * is that changes made on the server's side win over an older snapshot or file.
 */
#include "lan/lan_commands.hpp"
#include "lan/sessions.hpp"
#include "lan/state_file.hpp"
#include "lan/wifi_runtime.hpp"
#include "lan/wifi_state.hpp"
#include "lan_test_support.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <vector>

namespace dorven::lan {
namespace {

// Builds an open session that starts at now. The token is the same for every call, so a test that
// needs two sessions to be told apart must replace the token and its hash in one of them.
SessionWifi session_of(std::string compte_id, std::uint64_t now) {
    SessionWifi session;
    session.token = std::string(64, 'a');
    session.token_sha256 = sha256_hex(session.token);
    session.compte_id = std::move(compte_id);
    session.cree_le_ms = now;
    session.derniere_activite_ms = now;
    // 86,400,000 milliseconds are 24 hours.
    session.expire_le_ms = now + 86'400'000;
    return session;
}

Json accounts(std::initializer_list<std::pair<char const*, bool>> entries) {
    Json out = Json::array();
    for (auto const& [id, actif] : entries)
        out.push_back(Json{{"id", id}, {"actif", actif}});
    return out;
}

// The text is compared whole, so the member names and their order count too. The revision starts
// at 1, and the port shown is the first default candidate although nothing listens yet.
TEST(WifiStatus, BeforeAnyStartIsTheStoppedDefault) {
    WifiRuntime runtime{RuntimeOptions{}};
    EXPECT_EQ(
        etat_serveur_wifi(runtime),
        R"({"actif":false,"ip":"127.0.0.1","port":47820,"revision":1,"sessions":[],"url_base":""})");
}

// Even a snapshot with no members counts as an update: the revision goes from 1 to 2, both in the
// answer and in the status read afterwards.
TEST(WifiSnapshot, EmptyObjectOnlyRaisesTheRevision) {
    WifiRuntime runtime{RuntimeOptions{}};
    auto const answer = maj_snapshot_wifi(runtime, "{}");
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.value(), R"({"ok":true,"revision":2})");
    EXPECT_EQ(Json::parse(etat_serveur_wifi(runtime))["revision"], 2);
}

TEST(WifiSnapshot, InvalidTextIsRefusedWithTheParserCause) {
    WifiRuntime runtime{RuntimeOptions{}};
    auto const answer = maj_snapshot_wifi(runtime, "{pas du json");
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(answer.error().starts_with("Snapshot JSON invalide : ")) << answer.error();
    // The message must go on after the fixed prefix, so that the parser's own cause reaches the
    // caller.
    EXPECT_GT(answer.error().size(), std::string{"Snapshot JSON invalide : "}.size());
}

TEST(WifiSnapshot, NestingBeyondTheLimitIsRefusedWithoutTouchingTheState) {
    WifiRuntime runtime{RuntimeOptions{}};
    // The brackets are balanced, so the text is valid JSON and its depth is the only ground for
    // refusal. A value nested 100,000 levels deep could exhaust the stack of code that walks it
    // recursively. The revision staying at 1 shows that nothing was applied.
    std::string const deep = R"({"tables":{"t":[{"id":"r","x":)" + std::string(100'000, '[') +
                             std::string(100'000, ']') + "}]}}";
    auto const answer = maj_snapshot_wifi(runtime, deep);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "Snapshot JSON invalide : imbrication de plus de 256 niveaux");
    EXPECT_EQ(Json::parse(etat_serveur_wifi(runtime))["revision"], 1);
}

TEST(WifiSnapshot, MembersOfTheWrongTypeAreIgnoredOneByOne) {
    WifiState state;
    // Three members have the wrong type and keep their defaults: the name stays "DORVEN", and
    // structure and tables stay empty objects. The version and the tombstones beside them are
    // still applied, so one bad member does not discard the snapshot.
    apply_snapshot(state, Json{{"app_nom", 3},
                               {"app_version", "2.0"},
                               {"structure", "x"},
                               {"tables", Json::array()},
                               {"tombstones", {{{"id", "t"}}}}});
    EXPECT_EQ(state.app_nom, "DORVEN");
    EXPECT_EQ(state.app_version, "2.0");
    EXPECT_EQ(state.structure, Json::object());
    EXPECT_EQ(state.tables, Json::object());
    EXPECT_EQ(state.tombstones.size(), 1u);
}

// The accounts are those the snapshot brings; the flag says whether the state holds account
// changes of its own at that moment.
struct RevocationCase {
    std::string name;
    Json comptes;
    bool comptes_dirty;
    std::vector<bool> revoked; // sessions of c1 and c2
};

class SessionRevocationBySnapshot : public ::testing::TestWithParam<RevocationCase> {};

TEST_P(SessionRevocationBySnapshot, ClosesSessionsWhoseAccountIsGoneOrInactive) {
    WifiState state;
    // Both sessions begin open and both accounts active, so a session found closed afterwards was
    // closed by the snapshot.
    state.sessions = {session_of("c1", 1000), session_of("c2", 1000)};
    state.comptes = accounts({{"c1", true}, {"c2", true}});
    state.comptes_dirty = GetParam().comptes_dirty;
    apply_snapshot(state, Json{{"comptes", GetParam().comptes}});
    // A closed session is only marked and stays in the list, which is why the two positions remain
    // valid after the snapshot.
    EXPECT_EQ(state.sessions[0].revoquee, GetParam().revoked[0]);
    EXPECT_EQ(state.sessions[1].revoquee, GetParam().revoked[1]);
    EXPECT_EQ(state.comptes.size(), GetParam().comptes_dirty ? 2u : GetParam().comptes.size());
}

// The last two cases bring the same empty list. With clean accounts it closes both sessions; with
// dirty ones it is ignored, the two accounts stay and no session is closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionRevocationBySnapshot,
    ::testing::Values(
        RevocationCase{"AccountRemoved", accounts({{"c1", true}}), false, {false, true}},
        RevocationCase{
            "AccountDeactivated", accounts({{"c1", false}, {"c2", true}}), false, {true, false}},
        RevocationCase{"EmptyList", Json::array(), false, {true, true}},
        RevocationCase{"DirtyAccountsIgnored", Json::array(), true, {false, false}}),
    [](auto const& info) { return info.param.name; });

TEST(WifiSnapshot, DirtyInvitationsAreNotOverwritten) {
    WifiState state;
    // This invitation was reserved on the server's side. Taking the empty list from the snapshot
    // would lose the reservation, so the dirty flag has to protect it.
    state.invitations = Json::array({{{"code", "1"}, {"statut", "reservee"}}});
    state.invitations_dirty = true;
    apply_snapshot(state, Json{{"invitations", Json::array()}});
    EXPECT_EQ(state.invitations.size(), 1u);
}

TEST(WifiSnapshot, PendingChangesAreReplayedIntoAMissingTable) {
    WifiState state;
    Json const record{{"id", "r1"}, {"montant", 12}};
    // The second argument becomes the revision of the change. The result is dereferenced at once,
    // so the stored form must be a valid one.
    state.pending_mutations.push_back(*mutation_from_stored(
        Json{{"op_uuid", "o1"}, {"type", "upsert"}, {"table", "budget_bac"}, {"record", record}},
        2));
    state.pending_mutations.push_back(*mutation_from_stored(
        Json{{"op_uuid", "o2"}, {"type", "delete"}, {"table", "revisions"}, {"id", "x"}}, 3));
    // The snapshot has no "budget_bac" table and still contains row "x". Replaying the upsert
    // creates the table with r1 in it, and replaying the delete takes "x" out again, leaving only
    // "y". Without the replay a snapshot would undo changes it does not know about yet.
    apply_snapshot(state, Json{{"tables", {{"revisions", {{{"id", "x"}}, {{"id", "y"}}}}}}});
    EXPECT_EQ(state.tables["budget_bac"], Json::array({record}));
    EXPECT_EQ(state.tables["revisions"], Json::array({{{"id", "y"}}}));
}

// The flag is read while the copy is being made: when it is false and no copy exists yet, the
// function gives up and returns null, which callers must check for.
TEST(CollaboratorsCopy, IsWrittenOnceAndGivenUpWhenTheServerStops) {
    WifiState state;
    state.tables["notes"] = Json::array({{{"id", "r1"}, {"texte", std::string(100'000, 'x')}}});
    std::atomic<bool> serving{false};
    EXPECT_EQ(tables_and_tombstones_text(state, serving), nullptr);
    serving = true;
    std::string const* text = tables_and_tombstones_text(state, serving);
    ASSERT_NE(text, nullptr);
    // The text is a fragment, not a document: it begins with a comma and has no outer braces, so
    // it can only follow other members of an object.
    EXPECT_EQ(*text, ",\"tables\":" + compact(state.tables) + ",\"tombstones\":[]");
    // Cached: a stop no longer matters to a copy already written.
    serving = false;
    // The pointers are compared, not the texts, so a second copy with equal content would fail.
    EXPECT_EQ(tables_and_tombstones_text(state, serving), text);
}

struct FolderCase {
    std::string identifiant;
    std::string folder;
};

class StateFolderName : public ::testing::TestWithParam<FolderCase> {};

TEST_P(StateFolderName, StaysInsideTheDorvenFolder) {
    EXPECT_EQ(state_folder_name(GetParam().identifiant), GetParam().folder);
}

// Dots at both ends are trimmed and unsuitable characters become "_", so "..ab/cd.." gives
// "ab_cd". If nothing is left, or ".." remains inside as in "a..b", the default name is used.
// Replacement goes by character, not by byte: "É" takes two bytes in UTF-8 but gives one
// underscore.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateFolderName,
    ::testing::Values(FolderCase{"..ab/cd..", "ab_cd"}, FolderCase{"a..b", "com.dorven.app"},
                      FolderCase{"...", "com.dorven.app"}, FolderCase{"", "com.dorven.app"},
                      FolderCase{"com.dorven.app", "com.dorven.app"},
                      FolderCase{"Élève 1_x-y", "_l_ve 1_x-y"}, FolderCase{"a/b", "a_b"}));

// Without a user data folder there is no path at all, rather than one relative to the working
// directory.
TEST(StateFile, LivesUnderTheUserDataFolderOnlyWhenThereIsOne) {
    EXPECT_EQ(state_file_path(std::string{"/home/u/.local/share"}, "..ab/cd.."),
              "/home/u/.local/share/DORVEN/ab_cd/wifi_state.json");
    EXPECT_FALSE(state_file_path(std::nullopt, "com.dorven.app"));
}

TEST(StateFile, MergeKeepsRestorableSessionsAndTheLargerRevision) {
    std::uint64_t const now = 5'000'000;
    SessionWifi open = session_of("c1", now - 1000);
    // This session expires at 4,999,999, one millisecond before now, so it lies just past the
    // limit. The open one still has a day less one second to run.
    SessionWifi expired = session_of("c2", now - 86'400'001);
    SessionWifi closed = session_of("c3", now);
    closed.revoquee = true;
    // The list of operations holds a number and the list of sessions a plain string. Both are
    // skipped one by one, so a damaged entry does not cost the good ones beside it.
    Json document{{"revision", 40},
                  {"applied_op_uuids", {"a", 3, "b"}},
                  {"sessions",
                   {session_for_file(open), session_for_file(expired), session_for_file(closed),
                    "not a session"}}};
    WifiState state;
    state.revision = 3;
    merge_state_document(state, document, now);
    EXPECT_EQ(state.revision, 40u);
    EXPECT_EQ(state.applied_op_uuids, (std::deque<std::string>{"a", "b"}));
    ASSERT_EQ(state.sessions.size(), 1u);
    EXPECT_EQ(state.sessions[0].compte_id, "c1");
    // The file holds only the hash of a token, so a restored session cannot know the token itself.
    EXPECT_TRUE(state.sessions[0].token.empty());

    // The second merge brings 40 against 50 in memory. The larger one stays, so the revision does
    // not go backwards when an old file is read.
    state.revision = 50;
    merge_state_document(state, document, now);
    EXPECT_EQ(state.revision, 50u);
}

TEST(StateFile, ReloadWhileRunningKeepsClosedSessionsClosedAndKnownTokens) {
    std::uint64_t const now = 5'000'000;
    SessionWifi closed = session_of("c1", now);
    SessionWifi used = session_of("c2", now);
    used.token = std::string(64, 'b');
    used.token_sha256 = sha256_hex(used.token);
    // The document is made before the state changes below, so it shows the first session still
    // open and the second with its earlier activity, like a file that is older than the memory.
    Json const document{{"sessions", {session_for_file(closed), session_for_file(used)}}};
    WifiState state;
    state.sessions = {closed, used};
    state.sessions[0].revoquee = true;
    state.sessions[1].derniere_activite_ms = now + 60'000;
    merge_state_document(state, document, now + 60'000);
    // The closed session is gone although the file lists it as open; trusting the file would have
    // reopened it. The other keeps the token known in memory, which the file lacks, and the later
    // of the two activity times.
    ASSERT_EQ(state.sessions.size(), 1u);
    EXPECT_EQ(state.sessions[0].token, used.token);
    EXPECT_EQ(state.sessions[0].derniere_activite_ms, now + 60'000);
}

TEST(StateFile, NeverHoldsAUsableToken) {
    WifiState state;
    state.sessions = {session_of("c1", 1000)};
    // The search covers the whole text, so the token may not appear under any member. Its hash
    // must be there, because a later login check has nothing else to compare with.
    std::string const text = compact(state_document(state, 1000));
    EXPECT_EQ(text.find(std::string(64, 'a')), std::string::npos);
    EXPECT_NE(text.find(sha256_hex(std::string(64, 'a'))), std::string::npos);
}

// The saved state holds a pending change but no tables. The reading side first gets an empty table
// from a snapshot and then loads the file, and r1 appears in the table only because loading
// replays the restored change.
TEST(StateFile, RoundTripRestoresPendingChangesOnTheTables) {
    testing::TemporaryFolder folder;
    std::optional<std::string> const data = folder.path().string();
    WifiState before;
    before.revision = 12;
    before.applied_op_uuids = {"o1"};
    before.pending_mutations.push_back(*mutation_from_stored(Json{{"op_uuid", "o1"},
                                                                  {"type", "upsert"},
                                                                  {"table", "budget_bac"},
                                                                  {"record", {{"id", "r1"}}},
                                                                  {"utilisateur", "gestion"}},
                                                             11));
    ASSERT_TRUE(save_state(before, data, 1000).ok());
    // The state was given no identifier, so the file lies under the default folder name. Opening
    // it also shows that saving created the missing folders.
    std::ifstream file{folder.path() / "DORVEN" / "com.dorven.app" / "wifi_state.json"};
    ASSERT_TRUE(file);

    WifiState after;
    apply_snapshot(after, Json{{"tables", {{"budget_bac", Json::array()}}}});
    ASSERT_TRUE(load_state(after, data, 1000).ok());
    EXPECT_EQ(after.revision, 12u);
    ASSERT_EQ(after.pending_mutations.size(), 1u);
    EXPECT_EQ(stored_json(after.pending_mutations[0]), stored_json(before.pending_mutations[0]));
    EXPECT_EQ(after.pending_mutations[0].revision, 11u);
    EXPECT_EQ(after.tables["budget_bac"], Json::array({{{"id", "r1"}}}));
}

TEST(StateFile, IsReadableByItsOwnerOnlyAndLeavesNoTemporaryFile) {
    testing::TemporaryFolder folder;
    WifiState state;
    ASSERT_TRUE(save_state(state, folder.path().string(), 1000).ok());
    // The second save replaces an existing file, so the rights and the folder listing below are
    // checked after a replacement, not only after a first write.
    ASSERT_TRUE(save_state(state, folder.path().string(), 1000).ok());
    std::filesystem::path const saved = folder.path() / "DORVEN" / "com.dorven.app";
    struct stat status {};
    ASSERT_EQ(::stat((saved / "wifi_state.json").c_str(), &status), 0);
    // The mask drops the file type but keeps the special bits, so the comparison requires exactly
    // read and write for the owner and nothing else.
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(saved))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"wifi_state.json"});
}

TEST(StateFile, AnUnreadableFileIsKeptAsideUnderADatedNameAndReported) {
    testing::TemporaryFolder folder;
    std::filesystem::path const saved = folder.path() / "DORVEN" / "com.dorven.app";
    std::filesystem::create_directories(saved);
    // The text is cut off and is not valid JSON. Loading still reports success and leaves the
    // state at its defaults, so a damaged file does not stop the server from starting.
    std::ofstream{saved / "wifi_state.json"} << "{oops";
    WifiState state;
    // 2024-02-29T12:34:56.789Z
    ASSERT_TRUE(load_state(state, folder.path().string(), 1'709'210'096'789).ok());
    EXPECT_EQ(state.revision, 1u);
    EXPECT_TRUE(state.sessions.empty());
    // The name carries the time passed to load_state, in UTC and without its 789 milliseconds.
    std::filesystem::path const aside = saved / "wifi_state.json.illisible-20240229T123456Z";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(saved / "wifi_state.json"));
    // The warning names the full path of the file kept aside, and the status repeats it under
    // "avertissement", so the user can learn where the old data went.
    EXPECT_NE(state.state_file_warning.find(aside.string()), std::string::npos);
    EXPECT_EQ(status_json(state, false, 0)["avertissement"], state.state_file_warning);

    // The next save writes a new file and leaves the one kept aside as it was.
    ASSERT_TRUE(save_state(state, folder.path().string(), 1000).ok());
    std::ifstream kept{aside};
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "{oops");
}

} // namespace
} // namespace dorven::lan

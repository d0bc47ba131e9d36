/*
 * Checks how a change sent as JSON is parsed and then applied to a WifiState held in memory, with
 * no server or socket. parse_mutation turns the text into typed members, and accept decides the
 * outcome for a given actor and time. The tests compare the state as well as the outcome, since
 * tables, tombstones, revision, pending mutations and remembered op_uuids have to agree after each
 * call. apply_snapshot comes in where the tables must change between two mutations.
 */
#include "lan/limits.hpp"
#include "lan/mutation_acceptance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dorven::lan {
namespace {

constexpr std::uint64_t now_ms = 1'709'210'096'789; // 2024-02-29T12:34:56.789Z

Actor const gestion{"Gestion", "gestionnaire"};

TEST(MutationBody, IsReadOnceIntoTypedMembers) {
    MutationWifi const upsert = parse_mutation(
        R"({"type":"upsert","table":"t","op_uuid":"o","record":{"id":"r","x":1},"base_version":3,"force":true,"id":"ignore"})");
    EXPECT_EQ(upsert.type, MutationType::upsert);
    EXPECT_EQ(upsert.table, "t");
    EXPECT_EQ(upsert.op_uuid, "o");
    EXPECT_EQ(upsert.record, (Json{{"id", "r"}, {"x", 1}}));
    // For an upsert the id inside the record wins over the one beside it, here "ignore". A delete
    // has no record and takes the outer id, as checked below.
    EXPECT_EQ(upsert.id, "r");
    EXPECT_EQ(upsert.base_version, 3U);
    EXPECT_TRUE(upsert.force);

    // A member of the wrong type counts as absent instead of failing the parse: a number is no
    // table name, an array no record, -1 no version and the text "true" no boolean.
    MutationWifi const loose = parse_mutation(
        R"({"type":"upsert","table":5,"record":[1],"base_version":-1,"force":"true"})");
    EXPECT_EQ(loose.table, "");
    EXPECT_FALSE(loose.record);
    EXPECT_FALSE(loose.base_version);
    EXPECT_FALSE(loose.force);

    EXPECT_EQ(parse_mutation(R"({"type":"delete","id":"r"})").id, "r");
    // Text that is not JSON gives the unknown type, not an exception.
    EXPECT_EQ(parse_mutation("{pas du json").type, MutationType::unknown);
}

TEST(MutationAcceptance, ARepeatOrARefusalLeavesTheStateAsItWas) {
    WifiState state;
    state.applied_op_uuids = {"deja"};
    MutationWifi upsert = parse_mutation(R"({"type":"upsert","table":"t","op_uuid":"deja",
                                             "record":{"id":"r"}})");
    EXPECT_TRUE(std::holds_alternative<MutationRepeated>(accept(state, upsert, gestion, now_ms)));
    // The op_uuid is still the one already applied, yet the answer is a refusal: the role is
    // checked before the repeat.
    auto const refused = accept(state, upsert, Actor{"Lecteur", "lecteur"}, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationRefused>(refused));
    EXPECT_EQ(std::get<MutationRefused>(refused).kind, RefusalKind::forbidden);
    EXPECT_EQ(state.revision, 1U);
    EXPECT_EQ(state.tables, Json::object());
    EXPECT_EQ(state.pending_mutations, Json::array());
}

TEST(MutationAcceptance, OnlyAnAcceptedUpsertShortensTheRememberedIds) {
    WifiState state;
    // Fills the memory exactly to its limit, so the next id goes over it.
    for (std::size_t i = 0; i < limits::remembered_op_uuids; ++i)
        state.applied_op_uuids.push_back("ancien-" + std::to_string(i));
    auto const deleted =
        accept(state, parse_mutation(R"({"type":"delete","table":"t","op_uuid":"d","id":"r"})"),
               gestion, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationAccepted>(deleted));
    // A delete adds its id without trimming, which leaves the list one over the limit.
    EXPECT_EQ(state.applied_op_uuids.size(), limits::remembered_op_uuids + 1);
    EXPECT_EQ(state.tombstones, (Json::array({{{"table", "t"},
                                               {"id", "r"},
                                               {"deleted_at", "2024-02-29T12:34:56.789Z"},
                                               {"deleted_by", "Gestion"}}})));

    auto const upserted = accept(
        state, parse_mutation(R"({"type":"upsert","table":"t","op_uuid":"u","record":{"id":"r"}})"),
        gestion, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationAccepted>(upserted));
    EXPECT_EQ(state.applied_op_uuids.size(), limits::remembered_op_uuids);
    // The upsert makes it two over, then drops the two oldest, "ancien-0" and "ancien-1".
    EXPECT_EQ(state.applied_op_uuids.front(), "ancien-2");
    EXPECT_EQ(state.applied_op_uuids.back(), "u");
    // Writing the record again takes away the tombstone its deletion left. The revision went from
    // 1 to 3, one step for each accepted change.
    EXPECT_EQ(state.tombstones, Json::array());
    EXPECT_EQ(state.revision, 3U);
    EXPECT_EQ(state.pending_mutations.size(), 2U);
    EXPECT_EQ(std::get<MutationAccepted>(upserted).record->at("cree_le"),
              "2024-02-29T12:34:56.789Z");
}

TEST(MutationAcceptance, ConflictAnswersTheStoredRecord) {
    WifiState state;
    Json const stored{{"id", "r"}, {"version_enregistrement", 4}};
    state.tables["t"] = Json::array({stored});
    // The change was based on version 2 while version 4 is stored, so it is not applied. Its
    // op_uuid is not remembered either, so sending it again is not taken for a repeat.
    auto const outcome = accept(state, parse_mutation(R"({"type":"upsert","table":"t","op_uuid":"o",
                                                   "record":{"id":"r"},"base_version":2})"),
                                gestion, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationConflict>(outcome));
    EXPECT_EQ(std::get<MutationConflict>(outcome).current, stored);
    EXPECT_EQ(state.tables["t"], Json::array({stored}));
    EXPECT_TRUE(state.applied_op_uuids.empty());
}

// The tests pass a base_version of 0 for a record that the table does not hold yet.
Json upsert_body(std::string const& op_uuid, std::string const& id, std::uint64_t base_version) {
    return Json{{"type", "upsert"},
                {"table", "t"},
                {"op_uuid", op_uuid},
                {"record", {{"id", id}}},
                {"base_version", base_version}};
}

// Keeps the order of the table, so a change written at the wrong place shows up in the comparison.
std::vector<std::pair<std::string, std::uint64_t>> ids_and_versions(Json const& records) {
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (Json const& record : records)
        seen.emplace_back(record["id"], record["version_enregistrement"]);
    return seen;
}

using IdsAndVersions = std::vector<std::pair<std::string, std::uint64_t>>;

// Records are found without scanning the table; whatever moved them since (a new snapshot in
// another order, a deletion) must not send a change to another record's place.
TEST(MutationAcceptance, FindsTheRecordAgainAfterTheTablesChangeUnderIt) {
    WifiState state;
    // Turns the body into text and parses it again, so each change takes the same path as one
    // received as JSON.
    auto accepted = [&](Json const& body) {
        return std::holds_alternative<MutationAccepted>(
            accept(state, parse_mutation(compact(body)), gestion, now_ms));
    };
    ASSERT_TRUE(accepted(upsert_body("a", "r1", 0)));
    ASSERT_TRUE(accepted(upsert_body("b", "r2", 0)));
    // Pulled, then published again by the owner.
    state.pending_mutations = Json::array();
    // The table held r1 then r2; the snapshot reverses them. A remembered position 0 for r1 would
    // now lead to r2.
    apply_snapshot(state, Json{{"tables",
                                {{"t",
                                  {{{"id", "r2"}, {"version_enregistrement", 5}},
                                   {{"id", "r1"}, {"version_enregistrement", 7}}}}}},
                               {"tombstones", Json::array()}});
    // Base version 7 matches r1 in its new place, which becomes 8, while r2 stays at 5.
    ASSERT_TRUE(accepted(upsert_body("c", "r1", 7)));
    EXPECT_EQ(ids_and_versions(state.tables["t"]), (IdsAndVersions{{"r2", 5}, {"r1", 8}}));

    // Removing r2 from the front moves r1 from position 1 to 0. The next upsert must find it there
    // and raise it from 8 to 9.
    ASSERT_TRUE(accepted(Json{{"type", "delete"}, {"table", "t"}, {"op_uuid", "d"}, {"id", "r2"}}));
    ASSERT_TRUE(accepted(upsert_body("e", "r1", 8)));
    EXPECT_EQ(ids_and_versions(state.tables["t"]), (IdsAndVersions{{"r1", 9}}));
    EXPECT_EQ(state.tombstones.size(), 1U);
    // The deleted r2 returns as a new record: added at the end, at version 1, with its tombstone
    // gone.
    ASSERT_TRUE(accepted(upsert_body("f", "r2", 0)));
    EXPECT_EQ(ids_and_versions(state.tables["t"]), (IdsAndVersions{{"r1", 9}, {"r2", 1}}));
    EXPECT_EQ(state.tombstones, Json::array());
}

} // namespace
} // namespace dorven::lan

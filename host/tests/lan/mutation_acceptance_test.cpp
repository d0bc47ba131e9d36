/*
 * Feeds JSON bodies to parse_mutation_request and hands the result to accept with a bare
 * WifiState, an actor and a fixed time, so the rules for changes run without a server or a
 * connection. The outcome is a variant (accepted, repeated, refused or conflict), and the tests
 * look both at it and at what happened to the tables, tombstones, revision, remembered operation
 * ids and pending queue. State carries over from one accept to the next, so the order of calls
 * inside a test decides the versions it expects. Two parameterized suites cover the range of
 * base_version and the limits on table, size and queue.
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

// The first member is the name that ends up in deleted_by, the second the role that accept checks.
Actor const gestion{"Gestion", "gestionnaire"};

TEST(MutationBody, IsReadOnceIntoTypedMembers) {
    // An upsert takes its id from the record: the outer "ignore" loses to the inner "r".
    MutationRequest const upsert = parse_mutation_request(
        R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r","x":1},"base_version":3,"force":true,"id":"ignore"})");
    EXPECT_EQ(upsert.type, MutationType::upsert);
    EXPECT_EQ(upsert.table, "budget_bac");
    EXPECT_EQ(upsert.op_uuid, "o");
    EXPECT_EQ(upsert.record, (Json{{"id", "r"}, {"x", 1}}));
    EXPECT_EQ(upsert.id, "r");
    EXPECT_EQ(upsert.base_version, 3U);
    EXPECT_TRUE(upsert.force);

    // A member of the wrong JSON type reads as absent and does not make parsing fail: 5 is no
    // table name, [1] is no record and the text "true" does not force. A base_version that is
    // really absent is not marked invalid, which keeps it apart from a malformed one.
    MutationRequest const loose =
        parse_mutation_request(R"({"type":"upsert","table":5,"record":[1],"force":"true"})");
    EXPECT_EQ(loose.table, "");
    EXPECT_FALSE(loose.record);
    EXPECT_FALSE(loose.base_version);
    EXPECT_FALSE(loose.base_version_invalid);
    EXPECT_FALSE(loose.force);

    // A delete carries no record, so its id comes from the outer member.
    EXPECT_EQ(parse_mutation_request(R"({"type":"delete","id":"r"})").id, "r");
    // Unreadable text gives a request of unknown type, not an exception.
    EXPECT_EQ(parse_mutation_request("{pas du json").type, MutationType::unknown);
}

TEST(MutationAcceptance, ARepeatOrARefusalLeavesTheStateAsItWas) {
    WifiState state;
    state.applied_op_uuids = {"deja"};
    MutationRequest upsert =
        parse_mutation_request(R"({"type":"upsert","table":"budget_bac","op_uuid":"deja",
                                             "record":{"id":"r"}})");
    EXPECT_TRUE(std::holds_alternative<MutationRepeated>(accept(state, upsert, gestion, now_ms)));
    // The same request with its known op_uuid is forbidden for a reader, not reported as repeated:
    // the role is checked before the remembered ids.
    auto const refused = accept(state, upsert, Actor{"Lecteur", "lecteur"}, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationRefused>(refused));
    EXPECT_EQ(std::get<MutationRefused>(refused).kind, RefusalKind::forbidden);
    // 1 is the revision of a fresh WifiState, so neither call moved it.
    EXPECT_EQ(state.revision, 1U);
    EXPECT_EQ(state.tables, Json::object());
    EXPECT_TRUE(state.pending_mutations.empty());
}

TEST(MutationAcceptance, OnlyAnAcceptedUpsertShortensTheRememberedIds) {
    WifiState state;
    // Fills the list exactly to its limit, so that the next remembered id is already one too many.
    for (std::size_t i = 0; i < limits::remembered_op_uuids; ++i)
        state.applied_op_uuids.push_back("ancien-" + std::to_string(i));
    auto const deleted = accept(
        state,
        parse_mutation_request(R"({"type":"delete","table":"budget_bac","op_uuid":"d","id":"r"})"),
        gestion, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationAccepted>(deleted));
    // A delete appends its id but trims nothing, so the list may stand above the limit until the
    // next upsert.
    EXPECT_EQ(state.applied_op_uuids.size(), limits::remembered_op_uuids + 1);
    // The marker is written although no such record was stored.
    EXPECT_EQ(state.tombstones, (Json::array({{{"table", "budget_bac"},
                                               {"id", "r"},
                                               {"deleted_at", "2024-02-29T12:34:56.789Z"},
                                               {"deleted_by", "Gestion"}}})));

    auto const upserted =
        accept(state,
               parse_mutation_request(
                   R"({"type":"upsert","table":"budget_bac","op_uuid":"u","record":{"id":"r"}})"),
               gestion, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationAccepted>(upserted));
    // With a limit of N the list went from N to N+1 on the delete, then to N+2 on the upsert,
    // which cuts it back to N from the front. "ancien-0" and "ancien-1" are gone, hence "ancien-2"
    // at the front.
    EXPECT_EQ(state.applied_op_uuids.size(), limits::remembered_op_uuids);
    EXPECT_EQ(state.applied_op_uuids.front(), "ancien-2");
    EXPECT_EQ(state.applied_op_uuids.back(), "u");
    // Storing "r" again withdraws its deletion marker; a leftover one would declare a live record
    // deleted.
    EXPECT_EQ(state.tombstones, Json::array());
    EXPECT_EQ(state.revision, 3U);
    EXPECT_EQ(state.pending_mutations.size(), 2U);
    EXPECT_EQ(std::get<MutationAccepted>(upserted).change.record.at("cree_le"),
              "2024-02-29T12:34:56.789Z");
}

TEST(MutationAcceptance, ConflictAnswersTheStoredRecord) {
    WifiState state;
    Json const stored{{"id", "r"}, {"version_enregistrement", 4}};
    state.tables["budget_bac"] = Json::array({stored});
    // Base 2 is older than the stored 4, so the change is held back and the stored record is
    // returned for the caller to compare.
    auto const outcome =
        accept(state, parse_mutation_request(R"({"type":"upsert","table":"budget_bac","op_uuid":"o",
                                                   "record":{"id":"r"},"base_version":2})"),
               gestion, now_ms);
    ASSERT_TRUE(std::holds_alternative<MutationConflict>(outcome));
    EXPECT_EQ(std::get<MutationConflict>(outcome).current, stored);
    EXPECT_EQ(state.tables["budget_bac"], Json::array({stored}));
    // The id is not remembered after a conflict, so sending the operation again is not mistaken
    // for a repeat.
    EXPECT_TRUE(state.applied_op_uuids.empty());
}

Json upsert_body(std::string const& op_uuid, std::string const& id, std::uint64_t base_version) {
    return Json{{"type", "upsert"},
                {"table", "budget_bac"},
                {"op_uuid", op_uuid},
                {"record", {{"id", id}}},
                {"base_version", base_version}};
}

// Keeps the order of the table, so a comparison also shows whether a record was written in the
// wrong place.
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
    // Goes through text and the parser as a real request would, and reduces the outcome to
    // accepted or not.
    auto accepted = [&](Json const& body) {
        return std::holds_alternative<MutationAccepted>(
            accept(state, parse_mutation_request(compact(body)), gestion, now_ms));
    };
    ASSERT_TRUE(accepted(upsert_body("a", "r1", 0)));
    ASSERT_TRUE(accepted(upsert_body("b", "r2", 0)));
    // Pulled, then published again by the owner.
    state.pending_mutations.clear();
    // The snapshot swaps the two places: r1 was first and is now second. A position kept from
    // before would lead the next change for r1 to r2.
    apply_snapshot(state, Json{{"tables",
                                {{"budget_bac",
                                  {{{"id", "r2"}, {"version_enregistrement", 5}},
                                   {{"id", "r1"}, {"version_enregistrement", 7}}}}}},
                               {"tombstones", Json::array()}});
    ASSERT_TRUE(accepted(upsert_body("c", "r1", 7)));
    EXPECT_EQ(ids_and_versions(state.tables["budget_bac"]), (IdsAndVersions{{"r2", 5}, {"r1", 8}}));

    ASSERT_TRUE(accepted(
        Json{{"type", "delete"}, {"table", "budget_bac"}, {"op_uuid", "d"}, {"id", "r2"}}));
    // Deleting r2 moved r1 from the second place to the first, so its position has to be found
    // anew once more.
    ASSERT_TRUE(accepted(upsert_body("e", "r1", 8)));
    EXPECT_EQ(ids_and_versions(state.tables["budget_bac"]), (IdsAndVersions{{"r1", 9}}));
    EXPECT_EQ(state.tombstones.size(), 1U);
    // r2 comes back as a new record: appended at the end, at version 1 and not 6, with its marker
    // removed.
    ASSERT_TRUE(accepted(upsert_body("f", "r2", 0)));
    EXPECT_EQ(ids_and_versions(state.tables["budget_bac"]), (IdsAndVersions{{"r1", 9}, {"r2", 1}}));
    EXPECT_EQ(state.tombstones, Json::array());
}

} // namespace
} // namespace dorven::lan

namespace dorven::lan {
namespace {

struct BaseVersionCase {
    std::string name;
    std::string value; // JSON text of `base_version`
    // Whether parsing must set base_version_invalid and accept must answer 400.
    bool invalid;
};

class BaseVersion : public ::testing::TestWithParam<BaseVersionCase> {};

// A malformed base version must not pass for an absent one: that would skip the conflict check.
TEST_P(BaseVersion, IsAWholeNumberInRangeOrRefused) {
    // The value is spliced in as raw text, so a case can hold JSON that a typed integer could not
    // express, such as 1.5 or null.
    MutationRequest const request = parse_mutation_request(
        R"({"type":"upsert","table":"budget_bac","op_uuid":"o","record":{"id":"r"},"base_version":)" +
        GetParam().value + "}");
    EXPECT_EQ(request.base_version_invalid, GetParam().invalid);
    WifiState state;
    state.tables["budget_bac"] = Json::array({{{"id", "r"}, {"version_enregistrement", 4}}});
    auto const outcome = accept(state, request, gestion, now_ms);
    if (GetParam().invalid) {
        ASSERT_TRUE(std::holds_alternative<MutationRefused>(outcome));
        EXPECT_EQ(std::get<MutationRefused>(outcome).message, base_version_invalid_message);
        EXPECT_EQ(refusal_status(std::get<MutationRefused>(outcome).kind), 400);
    } else {
        // Valid only means not refused: a base older than the stored 4 may still end in a
        // conflict.
        EXPECT_FALSE(std::holds_alternative<MutationRefused>(outcome));
    }
}

// The upper bound is 2^53 - 1, the last whole number a JavaScript page holds exactly.
// 9007199254740992 is 2^53 and is refused; 9007199254740990 passes, since the version after it
// still fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseVersion,
    ::testing::Values(BaseVersionCase{"Negative", "-1", true},
                      BaseVersionCase{"Fraction", "1.5", true},
                      BaseVersionCase{"Huge", "1e20", true}, BaseVersionCase{"Text", "\"5\"", true},
                      BaseVersionCase{"Null", "null", true},
                      BaseVersionCase{"BeyondThePage", "9007199254740992", true},
                      BaseVersionCase{"Zero", "0", false}, BaseVersionCase{"Current", "4", false},
                      BaseVersionCase{"NearTheLargest", "9007199254740990", false}),
    [](auto const& info) { return info.param.name; });

struct LimitCase {
    std::string name;
    std::string table;
    std::size_t record_bytes;
    std::size_t queued_before;
    int status; // 0: accepted
};

class ChangeLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ChangeLimits, AreRefusedWithTheirStatus) {
    WifiState state;
    // Fills the queue directly, because going through accept would also move the revision and the
    // remembered ids.
    for (std::size_t i = 0; i < GetParam().queued_before; ++i)
        state.pending_mutations.push_back(
            *mutation_from_stored(Json{{"op_uuid", "q" + std::to_string(i)},
                                       {"type", "delete"},
                                       {"table", "budget_bac"},
                                       {"id", "x"}},
                                  0));
    Json record{{"id", "r"}};
    // The stored record also carries the server's members (version, dates, op_uuid): about 150
    // bytes, taken off the filler so that the row sits at the limit.
    constexpr std::size_t added = 180;
    // The subtraction is on unsigned sizes, so a case of 100 bytes must stop at 0 or it would wrap
    // to a huge filler. For the case 200 over the limit the filler alone is 20 bytes over (200 -
    // 180); for the one 200 below, 380 bytes remain for the other members.
    std::size_t const filler =
        GetParam().record_bytes > added ? GetParam().record_bytes - added : 0;
    record["notes"] = std::string(filler, 'x');
    Json const body{
        {"type", "upsert"}, {"table", GetParam().table}, {"op_uuid", "o"}, {"record", record}};
    auto const outcome = accept(state, parse_mutation_request(compact(body)), gestion, now_ms);
    if (GetParam().status == 0) {
        ASSERT_TRUE(std::holds_alternative<MutationAccepted>(outcome));
        return;
    }
    ASSERT_TRUE(std::holds_alternative<MutationRefused>(outcome));
    EXPECT_EQ(refusal_status(std::get<MutationRefused>(outcome).kind), GetParam().status);
    EXPECT_EQ(state.revision, 1U);
}

// The queue cases sit on both sides of the bound: one below full still takes the change that fills
// it, and a full queue answers 503. "__proto__" has a special meaning as a JavaScript property
// name, and like "notes" it is no known table.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeLimits,
    ::testing::Values(
        LimitCase{"ModuleTable", "planning_revisions", 100, 0, 0},
        LimitCase{"AccountsTable", "comptes", 100, 0, 400},
        LimitCase{"PrototypeName", "__proto__", 100, 0, 400},
        LimitCase{"UnknownTable", "notes", 100, 0, 400},
        LimitCase{"RecordBelowTheLimit", "budget_bac", limits::max_record_bytes - 200, 0, 0},
        LimitCase{"RecordOverTheLimit", "budget_bac", limits::max_record_bytes + 200, 0, 413},
        LimitCase{"QueueOneBelowFull", "budget_bac", 100, limits::max_pending_mutations - 1, 0},
        LimitCase{"QueueFull", "budget_bac", 100, limits::max_pending_mutations, 503}),
    [](auto const& info) { return info.param.name; });

} // namespace
} // namespace dorven::lan

#pragma once

#include "lan/json_values.hpp"
#include "lan/record_index.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A collaborator's change in its two typed forms, each read once at the edge: the request as the
// body of POST "/api/wifi/mutate" carries it, and the accepted change (`MutationWifi`) as it waits
// for the owner's pull, in memory, in the state file and in its journal. Nothing else reads the
// wire's "upsert" and "delete" texts.
namespace dorven::lan {

enum class MutationType { upsert, deletion, unknown };

// The five module tables of the application's definition; a change to any other name (`comptes`,
// `__proto__`, ...) is refused, so that a collaborator cannot add tables to the served copy.
inline constexpr std::array<std::string_view, 5> module_tables{
    "matieres_programme", "planning_revisions", "annales_bacs_blancs", "epreuves_dossier_bac",
    "budget_bac"};
bool is_module_table(std::string_view table);

struct MutationRequest {
    MutationType type = MutationType::unknown;
    // Empty when missing or not a text.
    std::string table;
    std::string op_uuid;
    // Upsert: the record, only when the body's `record` is a JSON object.
    std::optional<Json> record;
    // Upsert: the record's text `id`; deletion: the body's text `id`. Empty when there is none.
    std::string id;
    // Upsert: the version the browser's edit started from, when it is a whole number in range.
    std::optional<std::uint64_t> base_version;
    // Upsert: `base_version` is present but not a whole number from 0 to 2^53 - 1 (-1, 1.5, 1e20,
    // "5", null...): refused rather than taken as absent, which would skip the conflict check.
    bool base_version_invalid = false;
    // Upsert: overwrite despite a newer version on the server (only the JSON value true).
    bool force = false;
};

// A body that is not a JSON object, or nests deeper than requests may, reads as an empty object:
// a change of unknown type with no table.
MutationRequest parse_mutation_request(std::string_view body);

// An accepted change, queued for the owner's page.
struct MutationWifi {
    std::string op_uuid;
    MutationType type = MutationType::upsert; // upsert or deletion, never unknown
    std::string table;
    Json record{nullptr}; // upsert: the record as stored
    std::string id;       // the record's id (upsert) or the id deleted
    std::string utilisateur;
    // The revision its acceptance brought: the owner's page acknowledges changes up to a revision.
    std::uint64_t revision = 0;
    // Bytes of `record` as written, counted against the queue's limit.
    std::size_t record_bytes = 0;
};

// {op_uuid, type, table, record | id, utilisateur}: what the owner's pull hands over.
Json wire_json(MutationWifi const& mutation);
// The same with its `revision`, as the state file and the journal keep it.
Json stored_json(MutationWifi const& mutation);
// A change read back from the state file or the journal; nothing when it is unusable. An entry
// without a revision (an older file) takes `default_revision`.
std::optional<MutationWifi> mutation_from_stored(Json const& stored,
                                                 std::uint64_t default_revision);

// The one edit of a table map by an accepted change, shared by accepting, the replay of pending
// changes on a new snapshot and the replay at restart. An upsert replaces the first record with
// its id or appends it, creating the table when missing; a deletion removes every record with its
// id and creates no table. `index` must describe `tables` at `generation`.
void edit_tables(Json& tables, MutationWifi const& mutation, RecordIndex& index,
                 std::uint64_t generation);

} // namespace dorven::lan

/*
 * Decides whether a collaborator's change may enter the shared tables, then carries it out.
 * `decide` only reads the state and returns a refusal, a conflict, a repeat or an acceptance
 * holding the finished record or deletion marker. `apply_accepted` writes that acceptance into the
 * tables, the markers, the remembered operation ids and the pending queue, keeping the record
 * index in step with the tables' generation. `accept` chains the two. The state must not change
 * between them, because the new version number is computed from what `decide` saw.
 */
#include "lan/mutation_acceptance.hpp"

#include "lan/accounts.hpp"
#include "lan/limits.hpp"
#include "lan/time_text.hpp"

#include <algorithm>

namespace dorven::lan {

namespace {

MutationRefused invalid(std::string_view message) {
    return MutationRefused{RefusalKind::invalid, message};
}

// Markers are looked up in the index, so that the array is rewritten only when one names the
// record (a deleted record created again), not at every change.
void remove_tombstone(WifiState& state, std::uint64_t generation, std::string const& table,
                      std::string const& id) {
    if (!state.record_index.has_tombstone(state.tombstones, generation, table, id))
        return;
    Json kept = Json::array();
    for (Json& marker : state.tombstones) {
        if (!(text_member_equals(marker, "table", table) && text_member_equals(marker, "id", id)))
            kept.push_back(std::move(marker));
    }
    state.tombstones = std::move(kept);
    state.record_index.tombstones_rewritten();
}

MutationOutcome accept_upsert(WifiState const& state, MutationWifi const& mutation,
                              Actor const& actor, std::uint64_t now_ms) {
    if (!mutation.record)
        return invalid("Enregistrement manquant.");
    if (mutation.id.empty())
        return invalid("Identifiant d'enregistrement manquant.");
    if (mutation.base_version_out_of_range)
        return invalid(version_out_of_range_message);
    // A table that does not exist yet is fine, as `apply_accepted` creates it; one that is present
    // but not an array cannot take records.
    Json const* records = member(state.tables, mutation.table);
    if (records != nullptr && !records->is_array())
        return invalid("Table inutilisable sur l'appareil maître.");
    Json const* found = nullptr;
    if (records != nullptr) {
        if (auto const position = state.record_index.find(state.tables, state.tables_generation,
                                                          mutation.table, mutation.id))
            found = &(*records)[*position];
    }

    std::string const now = iso_utc_text(now_ms);
    std::uint64_t version = 1;
    std::string created = now;
    if (found != nullptr) {
        // A stored record without a usable version counts as version 1, the number a new record
        // gets.
        std::uint64_t const current =
            non_negative_integer_member(*found, "version_enregistrement").value_or(1);
        // With version 5 stored, an edit based on 3 is a conflict and returns the stored record.
        // An edit with no base version, or a forced one, goes through.
        auto const base = mutation.base_version;
        if (base && !mutation.force && current > *base)
            return MutationConflict{*found};
        // The new version exceeds both numbers: stored 5 with a forced base of 3 gives 6, and
        // stored 5 with base 7 gives 8.
        std::uint64_t const latest = std::max(current, base.value_or(current));
        // The next version must stay one the page can hold; a wrapped one would let stale edits
        // pass without conflict.
        if (latest >= limits::max_version)
            return invalid(version_out_of_range_message);
        version = latest + 1;
        if (Json const* stored = member(*found, "cree_le");
            stored != nullptr && stored->is_string())
            created = stored->get<std::string>();
    }

    Json record = *mutation.record;
    // These fields are set after copying the sender's record, so whatever it sent under the same
    // names is overwritten.
    record["version_enregistrement"] = version;
    record["op_uuid"] = mutation.op_uuid;
    record["cree_le"] = created;
    record["modifie_le"] = now;
    record["est_formation"] = false;
    MutationAccepted accepted;
    accepted.queued = Json{{"op_uuid", mutation.op_uuid},
                           {"type", "upsert"},
                           {"table", mutation.table},
                           {"record", record},
                           {"utilisateur", actor.utilisateur}};
    // Moved only after the queue entry above has taken its own copy.
    accepted.record = std::move(record);
    return accepted;
}

MutationOutcome accept_deletion(MutationWifi const& mutation, Actor const& actor,
                                std::uint64_t now_ms) {
    // Whether the record exists is not checked: deleting an unknown id is accepted and still
    // leaves a marker.
    if (mutation.id.empty())
        return invalid("Identifiant à supprimer manquant.");
    MutationAccepted accepted;
    accepted.tombstone = Json{{"table", mutation.table},
                              {"id", mutation.id},
                              {"deleted_at", iso_utc_text(now_ms)},
                              {"deleted_by", actor.utilisateur}};
    accepted.queued = Json{{"op_uuid", mutation.op_uuid},
                           {"type", "delete"},
                           {"table", mutation.table},
                           {"id", mutation.id},
                           {"utilisateur", actor.utilisateur}};
    return accepted;
}

} // namespace

Actor actor_of(Json const& account) {
    Json const* identifier = member(account, "identifiant");
    return Actor{(identifier != nullptr && identifier->is_string()) ? identifier->get<std::string>()
                                                                    : std::string{"collab"},
                 role_of(account, "lecteur")};
}

MutationOutcome decide(WifiState const& state, MutationWifi const& mutation, Actor const& actor,
                       std::uint64_t now_ms) {
    // Roles are checked before anything else, so a reader is refused even when repeating an
    // operation that was accepted earlier.
    if (actor.role == "lecteur")
        return MutationRefused{RefusalKind::forbidden,
                               "Rôle Lecteur : accès strictement en lecture seule."};
    if (mutation.type == MutationType::deletion && actor.role == "operateur")
        return MutationRefused{
            RefusalKind::forbidden,
            "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."};
    if (mutation.table.empty() || mutation.op_uuid.empty())
        return invalid("Paramètres de mutation incomplets (table/op_uuid).");
    // Must come before the version check. If an edit based on 3 was stored as 4 and its reply got
    // lost, the retry would otherwise see 4 > 3 and be reported as a conflict with itself. Only
    // accepted operations are remembered, so a refused one can be sent again under the same id.
    if (std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), mutation.op_uuid) !=
        state.applied_op_uuids.end())
        return MutationRepeated{};
    // This refusal stands when the type is neither an upsert nor a deletion.
    MutationOutcome outcome = invalid("Type de mutation inconnu.");
    if (mutation.type == MutationType::upsert)
        outcome = accept_upsert(state, mutation, actor, now_ms);
    else if (mutation.type == MutationType::deletion)
        outcome = accept_deletion(mutation, actor, now_ms);
    if (auto* accepted = std::get_if<MutationAccepted>(&outcome)) {
        accepted->table = mutation.table;
        accepted->id = mutation.id;
        accepted->op_uuid = mutation.op_uuid;
    }
    return outcome;
}

// Expects an acceptance from `decide` on this same state and does not repeat its checks. The
// presence of a record is what tells an upsert from a deletion.
void apply_accepted(WifiState& state, MutationAccepted const& accepted) {
    RecordIndex& index = state.record_index;
    // The index is queried with the generation from before the change; the counter moves only once
    // tables and markers are both updated.
    std::uint64_t const before = state.tables_generation;
    if (accepted.record) {
        if (!state.tables.contains(accepted.table))
            state.tables[accepted.table] = Json::array();
        Json& records = state.tables[accepted.table];
        if (auto const position = index.find(state.tables, before, accepted.table, accepted.id)) {
            records[*position] = *accepted.record;
        } else {
            records.push_back(*accepted.record);
            // The new record sits at the end: in a table that now holds 8 records, its position is
            // 7.
            index.record_placed(accepted.table, accepted.id, records.size() - 1);
        }
        remove_tombstone(state, before, accepted.table, accepted.id);
    } else {
        // A missing table is not created.
        if (state.tables.contains(accepted.table)) {
            // Removing elements shifts the ones after them, so the positions known for this table
            // no longer hold and the index is told.
            remove_records_with_id(state.tables[accepted.table], accepted.id);
            index.table_rewritten(accepted.table);
        }
        // An earlier marker for the same record is dropped first, so deleting twice leaves one
        // marker, with the latest date and author.
        remove_tombstone(state, before, accepted.table, accepted.id);
        if (accepted.tombstone) {
            state.tombstones.push_back(*accepted.tombstone);
            index.tombstone_added(accepted.table, accepted.id);
        }
    }
    ++state.tables_generation;
    // Takes the index from the old generation to the new one, now that it has been told of each
    // change made above.
    index.advance(before, state.tables_generation);
    state.applied_op_uuids.push_back(accepted.op_uuid);
    state.pending_mutations.push_back(accepted.queued);
    ++state.revision;
    // Only an accepted upsert shortens the remembered ids; a deletion leaves that to the next one.
    if (accepted.record) {
        // Ids are added at the back and dropped from the front, so the oldest go first: the 1001st
        // pushes out the first, whose repeat would then be judged as a new operation.
        while (state.applied_op_uuids.size() > limits::remembered_op_uuids)
            state.applied_op_uuids.pop_front();
    }
}

MutationOutcome accept(WifiState& state, MutationWifi const& mutation, Actor const& actor,
                       std::uint64_t now_ms) {
    MutationOutcome outcome = decide(state, mutation, actor, now_ms);
    if (auto const* accepted = std::get_if<MutationAccepted>(&outcome))
        apply_accepted(state, *accepted);
    return outcome;
}

} // namespace dorven::lan

/*
 * Decides whether a collaborator's change to a record may be made, then applies it to the shared
 * state. The decision only reads the state and returns a refusal, a conflict, a repeat or a fully
 * prepared change; applying is a separate step that edits the tables, deletion markers, index,
 * remembered ids, revision and queue together. A prepared change carries the revision computed
 * from the state it was decided on, so it must be applied before another is decided on that state.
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
    // The markers are moved out of the old array, which is then replaced; the index is told
    // afterwards because positions in the array may have shifted.
    for (Json& marker : state.tombstones) {
        if (!(text_member_equals(marker, "table", table) && text_member_equals(marker, "id", id)))
            kept.push_back(std::move(marker));
    }
    state.tombstones = std::move(kept);
    state.record_index.tombstones_rewritten();
}

MutationWifi queued(WifiState const& state, MutationRequest const& mutation, Actor const& actor,
                    MutationType type) {
    MutationWifi change;
    change.op_uuid = mutation.op_uuid;
    change.type = type;
    change.table = mutation.table;
    change.id = mutation.id;
    change.utilisateur = actor.utilisateur;
    // Only computed here; the state takes this revision in `apply_accepted`. At revision 41 the
    // change carries 42, and a change that is never applied uses up no number.
    change.revision = state.revision + 1;
    return change;
}

MutationOutcome accept_upsert(WifiState const& state, MutationRequest const& mutation,
                              Actor const& actor, std::uint64_t now_ms) {
    if (!mutation.record)
        return invalid("Enregistrement manquant.");
    if (mutation.id.empty())
        return invalid("Identifiant d'enregistrement manquant.");
    if (mutation.base_version_invalid)
        return invalid(base_version_invalid_message);
    Json const* records = member(state.tables, mutation.table);
    // A table that does not exist yet is accepted and the record counts as new; only a table
    // present with another JSON type is refused.
    if (records != nullptr && !records->is_array())
        return invalid("Table inutilisable sur l'appareil maître.");
    Json const* found = nullptr;
    if (records != nullptr) {
        // The index gives a position in the array for the current tables generation, which avoids
        // a scan of the records.
        if (auto const position = state.record_index.find(state.tables, state.tables_generation,
                                                          mutation.table, mutation.id))
            found = &(*records)[*position];
    }

    std::string const now = iso_utc_text(now_ms);
    std::uint64_t version = 1;
    std::string created = now;
    if (found != nullptr) {
        // A stored record without a usable version counts as version 1.
        std::uint64_t const current =
            non_negative_integer_member(*found, "version_enregistrement").value_or(1);
        auto const base = mutation.base_version;
        // Stored version 5 with a base of 3 is a conflict, answered with the stored record so that
        // the sender can compare. With `force`, or with no base version at all, the change goes on
        // and replaces the stored record.
        if (base && !mutation.force && current > *base)
            return MutationConflict{*found};
        // The higher of the two is taken, so the new version exceeds both: stored 3 with base 5
        // gives 6, stored 5 forced over base 3 also gives 6.
        std::uint64_t const latest = std::max(current, base.value_or(current));
        // The next version must stay one the page can hold; a wrapped one would let stale edits
        // pass without conflict.
        if (latest >= limits::max_version)
            return invalid(version_out_of_range_message);
        version = latest + 1;
        // An edit keeps the stored creation time; a new record, or one whose stored time is not a
        // text, gets the present time.
        if (Json const* stored = member(*found, "cree_le");
            stored != nullptr && stored->is_string())
            created = stored->get<std::string>();
    }

    Json record = *mutation.record;
    // These five fields are set after the copy, so whatever the request put in them is
    // overwritten.
    record["version_enregistrement"] = version;
    record["op_uuid"] = mutation.op_uuid;
    record["cree_le"] = created;
    record["modifie_le"] = now;
    record["est_formation"] = false;
    // Measured once the server's fields are in, so the limit applies to the record as it will be
    // queued, not as it was sent.
    std::size_t const bytes = compact(record).size();
    if (bytes > limits::max_record_bytes)
        return MutationRefused{RefusalKind::too_large, record_too_large_message};
    // The total may reach the limit exactly; one byte more is refused.
    if (state.pending_record_bytes + bytes > limits::max_pending_record_bytes)
        return MutationRefused{RefusalKind::queue_full, queue_full_message};
    MutationAccepted accepted;
    accepted.change = queued(state, mutation, actor, MutationType::upsert);
    accepted.change.record = std::move(record);
    accepted.change.record_bytes = bytes;
    return accepted;
}

// Neither the base version nor the presence of the record is checked: deleting an id that no table
// holds still yields a marker and a queued change.
MutationOutcome accept_deletion(WifiState const& state, MutationRequest const& mutation,
                                Actor const& actor, std::uint64_t now_ms) {
    if (mutation.id.empty())
        return invalid("Identifiant à supprimer manquant.");
    MutationAccepted accepted;
    accepted.tombstone = Json{{"table", mutation.table},
                              {"id", mutation.id},
                              {"deleted_at", iso_utc_text(now_ms)},
                              {"deleted_by", actor.utilisateur}};
    accepted.change = queued(state, mutation, actor, MutationType::deletion);
    return accepted;
}

} // namespace

Actor actor_of(Json const& account) {
    Json const* identifier = member(account, "identifiant");
    return Actor{(identifier != nullptr && identifier->is_string()) ? identifier->get<std::string>()
                                                                    : std::string{"collab"},
                 role_of(account, "lecteur")};
}

// The switch has no default, so a compiler can warn when a new kind is added without a status;
// `invalid` leaves the switch for the final 400.
int refusal_status(RefusalKind kind) {
    switch (kind) {
    case RefusalKind::forbidden:
        return 403;
    case RefusalKind::too_large:
        return 413;
    case RefusalKind::queue_full:
        return 503;
    case RefusalKind::invalid:
        break;
    }
    return 400;
}

MutationOutcome decide(WifiState const& state, MutationRequest const& mutation, Actor const& actor,
                       std::uint64_t now_ms) {
    // Rights come before every other check, so a reader is refused even when the request is
    // incomplete or repeats an applied change.
    if (actor.role == "lecteur")
        return MutationRefused{RefusalKind::forbidden,
                               "Rôle Lecteur : accès strictement en lecture seule."};
    if (mutation.type == MutationType::deletion && actor.role == "operateur")
        return MutationRefused{
            RefusalKind::forbidden,
            "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."};
    if (mutation.table.empty() || mutation.op_uuid.empty())
        return invalid("Paramètres de mutation incomplets (table/op_uuid).");
    if (!is_module_table(mutation.table))
        return invalid(unknown_table_message);
    // Tested before the queue limit, so that resending a change already applied is answered as a
    // repeat even while the queue is full.
    if (std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), mutation.op_uuid) !=
        state.applied_op_uuids.end())
        return MutationRepeated{};
    // An unknown type skips this test and gets the refusal below, since waiting for room in the
    // queue would not help it.
    if (mutation.type != MutationType::unknown &&
        state.pending_mutations.size() >= limits::max_pending_mutations)
        return MutationRefused{RefusalKind::queue_full, queue_full_message};
    MutationOutcome outcome = invalid("Type de mutation inconnu.");
    if (mutation.type == MutationType::upsert)
        outcome = accept_upsert(state, mutation, actor, now_ms);
    else if (mutation.type == MutationType::deletion)
        outcome = accept_deletion(state, mutation, actor, now_ms);
    return outcome;
}

void apply_accepted(WifiState& state, MutationAccepted const& accepted) {
    MutationWifi const& change = accepted.change;
    RecordIndex& index = state.record_index;
    // The index is consulted under the old generation while the tables and markers are edited, and
    // moves to the new one only once the edits are done. Raising the generation earlier would
    // leave these calls passing a number the index has not advanced to.
    std::uint64_t const before = state.tables_generation;
    edit_tables(state.tables, change, index, before);
    // Runs for deletions too, before the new marker is added, so a record deleted twice keeps a
    // single marker with the latest time.
    remove_tombstone(state, before, change.table, change.id);
    if (accepted.tombstone) {
        state.tombstones.push_back(*accepted.tombstone);
        index.tombstone_added(change.table, change.id);
    }
    ++state.tables_generation;
    index.advance(before, state.tables_generation);
    state.applied_op_uuids.push_back(change.op_uuid);
    state.revision = change.revision;
    bool const upsert = change.type == MutationType::upsert;
    enqueue(state, change);
    // Only an accepted upsert shortens the remembered ids; a deletion leaves that to the next one.
    if (upsert) {
        // A loop rather than a single removal: from 1000 ids, a deletion leaves 1001, and the next
        // upsert makes 1002 and drops the two oldest.
        while (state.applied_op_uuids.size() > limits::remembered_op_uuids)
            state.applied_op_uuids.pop_front();
    }
}

MutationOutcome accept(WifiState& state, MutationRequest const& mutation, Actor const& actor,
                       std::uint64_t now_ms) {
    MutationOutcome outcome = decide(state, mutation, actor, now_ms);
    // Any other outcome leaves the state untouched. The outcome is returned whole, so the caller
    // still has the accepted change after it has been applied.
    if (auto const* accepted = std::get_if<MutationAccepted>(&outcome))
        apply_accepted(state, *accepted);
    return outcome;
}

} // namespace dorven::lan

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

void remove_tombstones(Json& tombstones, std::string const& table, std::string const& id) {
    Json kept = Json::array();
    for (Json& marker : tombstones) {
        if (!(text_member_equals(marker, "table", table) && text_member_equals(marker, "id", id)))
            kept.push_back(std::move(marker));
    }
    tombstones = std::move(kept);
}

// What every accepted change leaves behind: the collaborators' copy is stale, the id is
// remembered, the change waits for the owner's pull, and the revision moves on.
void record_acceptance(WifiState& state, std::string const& op_uuid, Json queued) {
    ++state.tables_generation;
    state.applied_op_uuids.push_back(op_uuid);
    state.pending_mutations.push_back(std::move(queued));
    ++state.revision;
}

MutationOutcome accept_upsert(WifiState& state, MutationWifi const& mutation, Actor const& actor,
                              std::uint64_t now_ms) {
    if (!mutation.record)
        return invalid("Enregistrement manquant.");
    if (mutation.id.empty())
        return invalid("Identifiant d'enregistrement manquant.");
    if (!state.tables.contains(mutation.table))
        state.tables[mutation.table] = Json::array();
    Json& records = state.tables[mutation.table];
    if (!records.is_array())
        return invalid("Table inutilisable sur l'appareil maître.");
    auto const found = std::find_if(records.begin(), records.end(), [&](Json const& record) {
        return text_member_equals(record, "id", mutation.id);
    });

    std::string const now = iso_utc_text(now_ms);
    std::uint64_t version = 1;
    std::string created = now;
    if (found != records.end()) {
        std::uint64_t const current =
            non_negative_integer_member(*found, "version_enregistrement").value_or(1);
        auto const base = mutation.base_version;
        if (base && !mutation.force && current > *base)
            return MutationConflict{*found};
        version = std::max(current, base.value_or(current)) + 1;
        if (Json const* stored = member(*found, "cree_le");
            stored != nullptr && stored->is_string())
            created = stored->get<std::string>();
    }

    Json record = *mutation.record;
    record["version_enregistrement"] = version;
    record["op_uuid"] = mutation.op_uuid;
    record["cree_le"] = created;
    record["modifie_le"] = now;
    record["est_formation"] = false;
    if (found != records.end())
        *found = record;
    else
        records.push_back(record);

    remove_tombstones(state.tombstones, mutation.table, mutation.id);
    record_acceptance(state, mutation.op_uuid,
                      Json{{"op_uuid", mutation.op_uuid},
                           {"type", "upsert"},
                           {"table", mutation.table},
                           {"record", record},
                           {"utilisateur", actor.utilisateur}});
    // Only an accepted upsert shortens the remembered ids; a deletion leaves that to the next one.
    while (state.applied_op_uuids.size() > limits::remembered_op_uuids)
        state.applied_op_uuids.pop_front();
    return MutationAccepted{std::move(record)};
}

MutationOutcome accept_deletion(WifiState& state, MutationWifi const& mutation, Actor const& actor,
                                std::uint64_t now_ms) {
    if (mutation.id.empty())
        return invalid("Identifiant à supprimer manquant.");
    // A missing table is not created.
    if (state.tables.contains(mutation.table))
        remove_records_with_id(state.tables[mutation.table], mutation.id);
    remove_tombstones(state.tombstones, mutation.table, mutation.id);
    state.tombstones.push_back(Json{{"table", mutation.table},
                                    {"id", mutation.id},
                                    {"deleted_at", iso_utc_text(now_ms)},
                                    {"deleted_by", actor.utilisateur}});
    record_acceptance(state, mutation.op_uuid,
                      Json{{"op_uuid", mutation.op_uuid},
                           {"type", "delete"},
                           {"table", mutation.table},
                           {"id", mutation.id},
                           {"utilisateur", actor.utilisateur}});
    return MutationAccepted{std::nullopt};
}

} // namespace

Actor actor_of(Json const& account) {
    Json const* identifier = member(account, "identifiant");
    return Actor{(identifier != nullptr && identifier->is_string()) ? identifier->get<std::string>()
                                                                    : std::string{"collab"},
                 role_of(account, "lecteur")};
}

MutationOutcome accept(WifiState& state, MutationWifi const& mutation, Actor const& actor,
                       std::uint64_t now_ms) {
    if (actor.role == "lecteur")
        return MutationRefused{RefusalKind::forbidden,
                               "Rôle Lecteur : accès strictement en lecture seule."};
    if (mutation.type == MutationType::deletion && actor.role == "operateur")
        return MutationRefused{
            RefusalKind::forbidden,
            "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."};
    if (mutation.table.empty() || mutation.op_uuid.empty())
        return invalid("Paramètres de mutation incomplets (table/op_uuid).");
    if (std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), mutation.op_uuid) !=
        state.applied_op_uuids.end())
        return MutationRepeated{};
    switch (mutation.type) {
    case MutationType::upsert:
        return accept_upsert(state, mutation, actor, now_ms);
    case MutationType::deletion:
        return accept_deletion(state, mutation, actor, now_ms);
    case MutationType::unknown:
        break;
    }
    return invalid("Type de mutation inconnu.");
}

} // namespace dorven::lan

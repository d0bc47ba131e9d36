#include "lan/mutations.hpp"

#include "lan/accounts.hpp"
#include "lan/limits.hpp"
#include "lan/time_text.hpp"

#include <algorithm>
#include <variant>

namespace dorven::lan {

namespace {

struct Actor {
    std::string utilisateur;
    std::string role;
};

std::string acting_user(Json const& account) {
    Json const* identifier = member(account, "identifiant");
    return (identifier != nullptr && identifier->is_string()) ? identifier->get<std::string>()
                                                              : "collab";
}

void remember_op_uuid(WifiState& state, std::string const& op_uuid) {
    state.applied_op_uuids.push_back(op_uuid);
}

void remove_tombstones(Json& tombstones, std::string const& table, std::string const& id) {
    Json kept = Json::array();
    for (Json& marker : tombstones) {
        if (!(text_member_equals(marker, "table", table) && text_member_equals(marker, "id", id)))
            kept.push_back(std::move(marker));
    }
    tombstones = std::move(kept);
}

HttpResponse accept_upsert(ApiContext& context, Json const& body, Actor const& actor,
                           std::string const& table, std::string const& op_uuid) {
    WifiState& state = context.state;
    Json const* request_record = member(body, "record");
    if (request_record == nullptr || !request_record->is_object())
        return refusal(400, "Enregistrement manquant.");
    std::string const id = text_member(*request_record, "id");
    if (id.empty())
        return refusal(400, "Identifiant d'enregistrement manquant.");

    std::string const now = iso_utc_text(context.now_ms);
    if (!state.tables.contains(table))
        state.tables[table] = Json::array();
    Json& records = state.tables[table];
    if (!records.is_array())
        return refusal(400, "Table inutilisable sur l'appareil maître.");
    auto const found = std::find_if(records.begin(), records.end(), [&](Json const& record) {
        return text_member_equals(record, "id", id);
    });

    std::uint64_t version = 1;
    std::string created = now;
    if (found != records.end()) {
        std::uint64_t const current =
            non_negative_integer_member(*found, "version_enregistrement").value_or(1);
        auto const base = non_negative_integer_member(body, "base_version");
        if (base && !true_member(body, "force") && current > *base)
            return json_response(409, Json{{"ok", false},
                                           {"conflit", true},
                                           {"erreur", "Conflit de version : cette fiche a été "
                                                      "modifiée ailleurs."},
                                           {"current", *found},
                                           {"revision", state.revision}});
        version = std::max(current, base.value_or(current)) + 1;
        if (Json const* stored = member(*found, "cree_le"); stored && stored->is_string())
            created = stored->get<std::string>();
    }

    Json record = *request_record;
    record["version_enregistrement"] = version;
    record["op_uuid"] = op_uuid;
    record["cree_le"] = created;
    record["modifie_le"] = now;
    record["est_formation"] = false;
    if (found != records.end())
        *found = record;
    else
        records.push_back(record);

    remove_tombstones(state.tombstones, table, id);
    ++state.tables_generation;
    remember_op_uuid(state, op_uuid);
    while (state.applied_op_uuids.size() > limits::remembered_op_uuids)
        state.applied_op_uuids.pop_front();
    state.pending_mutations.push_back(Json{{"op_uuid", op_uuid},
                                           {"type", "upsert"},
                                           {"table", table},
                                           {"record", record},
                                           {"utilisateur", actor.utilisateur}});
    ++state.revision;
    context.save();
    return json_response(200, Json{{"ok", true}, {"record", record}, {"revision", state.revision}});
}

HttpResponse accept_delete(ApiContext& context, Json const& body, Actor const& actor,
                           std::string const& table, std::string const& op_uuid) {
    WifiState& state = context.state;
    std::string const id = text_member(body, "id");
    if (id.empty())
        return refusal(400, "Identifiant à supprimer manquant.");
    if (state.tables.contains(table))
        remove_records_with_id(state.tables[table], id);
    remove_tombstones(state.tombstones, table, id);
    state.tombstones.push_back(Json{{"table", table},
                                    {"id", id},
                                    {"deleted_at", iso_utc_text(context.now_ms)},
                                    {"deleted_by", actor.utilisateur}});
    ++state.tables_generation;
    // Shortened to the remembered count by the next accepted upsert only.
    remember_op_uuid(state, op_uuid);
    state.pending_mutations.push_back(Json{{"op_uuid", op_uuid},
                                           {"type", "delete"},
                                           {"table", table},
                                           {"id", id},
                                           {"utilisateur", actor.utilisateur}});
    ++state.revision;
    context.save();
    return json_response(200, Json{{"ok", true}, {"revision", state.revision}});
}

} // namespace

HttpResponse snapshot_route(HttpRequest const& request, ApiContext& context) {
    WifiState& state = context.state;
    auto outcome =
        authenticate_session(state.sessions, state.comptes, request.bearer_token, context.now_ms);
    if (auto const* refused = std::get_if<SessionRefusal>(&outcome))
        return refusal(refused->status, refused->message);
    // Written piece by piece (members in name order) so that the tables are not copied first.
    std::string body = "{\"compte\":";
    body += compact(stripped_account(std::get<Json>(outcome)));
    body += ",\"ok\":true,\"revision\":";
    body += std::to_string(state.revision);
    body += ",\"structure\":";
    body += compact(state.structure);
    body += tables_and_tombstones_text(state);
    body += '}';
    return HttpResponse{200, std::string{json_type}, std::move(body)};
}

HttpResponse mutate_route(HttpRequest const& request, ApiContext& context) {
    WifiState& state = context.state;
    auto outcome =
        authenticate_session(state.sessions, state.comptes, request.bearer_token, context.now_ms);
    if (auto const* refused = std::get_if<SessionRefusal>(&outcome))
        return refusal(refused->status, refused->message);
    Json const& account = std::get<Json>(outcome);
    Actor const actor{acting_user(account), role_of(account, "lecteur")};

    Json const body = parse_body_object(request.body);
    std::string const type = text_member(body, "type");
    if (actor.role == "lecteur")
        return refusal(403, "Rôle Lecteur : accès strictement en lecture seule.");
    if (type == "delete" && actor.role == "operateur")
        return refusal(403,
                       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
    std::string const table = text_member(body, "table");
    std::string const op_uuid = text_member(body, "op_uuid");
    if (table.empty() || op_uuid.empty())
        return refusal(400, "Paramètres de mutation incomplets (table/op_uuid).");
    if (std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), op_uuid) !=
        state.applied_op_uuids.end())
        return json_response(
            200, Json{{"ok", true}, {"idempotent", true}, {"revision", state.revision}});
    if (type == "upsert")
        return accept_upsert(context, body, actor, table, op_uuid);
    if (type == "delete")
        return accept_delete(context, body, actor, table, op_uuid);
    return refusal(400, "Type de mutation inconnu.");
}

std::string pull_mutations(ApiContext& context) {
    WifiState& state = context.state;
    Json mutations = std::exchange(state.pending_mutations, Json::array());
    Json comptes_maj = nullptr;
    if (state.comptes_dirty) {
        comptes_maj = state.comptes;
        state.comptes_dirty = false;
    }
    Json invitations_maj = nullptr;
    if (state.invitations_dirty) {
        invitations_maj = state.invitations;
        state.invitations_dirty = false;
    }
    // The queue is kept in the state file; it must not come back after a restart once pulled.
    if (!mutations.empty())
        context.save();
    return compact(Json{{"comptes_maj", std::move(comptes_maj)},
                        {"invitations_maj", std::move(invitations_maj)},
                        {"mutations", std::move(mutations)},
                        {"revision", state.revision},
                        {"sessions", active_sessions(state, context.now_ms)}});
}

} // namespace dorven::lan

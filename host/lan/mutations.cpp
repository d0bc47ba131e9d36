#include "lan/mutations.hpp"

#include "lan/accounts.hpp"
#include "lan/mutation_acceptance.hpp"

#include <utility>
#include <variant>

namespace dorven::lan {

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
    static std::atomic<bool> const always{true};
    std::string const* tables =
        tables_and_tombstones_text(state, context.serving != nullptr ? *context.serving : always);
    if (tables == nullptr)
        return refusal(503, stopping_message);
    body += *tables;
    body += '}';
    return HttpResponse{200, std::string{json_type}, std::move(body)};
}

HttpResponse mutate_route(HttpRequest const& request, ApiContext& context) {
    WifiState& state = context.state;
    auto session =
        authenticate_session(state.sessions, state.comptes, request.bearer_token, context.now_ms);
    if (auto const* refused = std::get_if<SessionRefusal>(&session))
        return refusal(refused->status, refused->message);
    Actor const actor = actor_of(std::get<Json>(session));
    MutationOutcome const outcome =
        decide(state, parse_mutation(request.body), actor, context.now_ms);

    if (auto const* accepted = std::get_if<MutationAccepted>(&outcome)) {
        // Acknowledged only once durable: a change answered 200 must survive a crash, and one
        // refused leaves nothing behind, so the collaborator's retry is not taken for a repeat.
        if (!context.journal(accepted->queued, state.revision + 1))
            return refusal(503, not_saved_message);
        apply_accepted(state, *accepted);
        Json answer{{"ok", true}, {"revision", state.revision}};
        if (accepted->record)
            answer["record"] = *accepted->record;
        return json_response(200, answer);
    }
    if (std::holds_alternative<MutationRepeated>(outcome))
        return json_response(
            200, Json{{"ok", true}, {"idempotent", true}, {"revision", state.revision}});
    if (auto const* conflict = std::get_if<MutationConflict>(&outcome))
        return json_response(409, Json{{"ok", false},
                                       {"conflit", true},
                                       {"erreur", version_conflict_message},
                                       {"current", conflict->current},
                                       {"revision", state.revision}});
    auto const& refused = std::get<MutationRefused>(outcome);
    return refusal(refused.kind == RefusalKind::forbidden ? 403 : 400, refused.message);
}

Result<std::string> pull_mutations(ApiContext& context) {
    WifiState& state = context.state;
    Json mutations = std::exchange(state.pending_mutations, Json::array());
    bool const comptes_dirty = std::exchange(state.comptes_dirty, false);
    bool const invitations_dirty = std::exchange(state.invitations_dirty, false);
    // The queue is kept in the state file and its journal; once handed over it must not come back
    // after a restart, so it is handed over only once the emptied queue is on disk.
    if (!mutations.empty()) {
        if (Status saved = context.save(); !saved) {
            state.pending_mutations = std::move(mutations);
            state.comptes_dirty = comptes_dirty;
            state.invitations_dirty = invitations_dirty;
            return Failure{std::string{pull_not_saved_message}};
        }
    }
    return compact(Json{{"comptes_maj", comptes_dirty ? state.comptes : Json(nullptr)},
                        {"invitations_maj", invitations_dirty ? state.invitations : Json(nullptr)},
                        {"mutations", std::move(mutations)},
                        {"revision", state.revision},
                        {"sessions", active_sessions(state, context.now_ms)}});
}

} // namespace dorven::lan

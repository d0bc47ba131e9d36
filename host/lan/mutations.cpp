#include "lan/mutations.hpp"

#include "lan/accounts.hpp"
#include "lan/mutation_acceptance.hpp"

#include <algorithm>
#include <deque>
#include <utility>
#include <variant>

namespace dorven::lan {

namespace {

// Pull answers the owner's page may still acknowledge; it acknowledges the last one it stored, so
// a few suffice.
constexpr std::size_t max_answers_remembered = 16;
// Snapshot answers kept for the current revision (one per account asking).
constexpr std::size_t max_answers_kept = 64;

} // namespace

HttpResponse snapshot_route(HttpRequest const& request, ApiContext& context) {
    WifiState& state = context.state;
    auto outcome =
        authenticate_session(state.sessions, state.comptes, request.bearer_token, context.now_ms);
    if (auto const* refused = std::get_if<SessionRefusal>(&outcome))
        return refusal(refused->status, refused->message);
    // Written piece by piece (members in name order) so that the tables are not copied first. The
    // account is the only part that differs between collaborators.
    std::string prefix = "{\"compte\":";
    prefix += compact(stripped_account(std::get<Json>(outcome)));
    prefix += ",\"ok\":true,\"revision\":";
    prefix += std::to_string(state.revision);
    prefix += ",\"structure\":";
    prefix += compact(state.structure);

    SnapshotAnswers& answers = state.snapshot_answers;
    if (answers.generation != state.tables_generation || answers.revision != state.revision) {
        answers.by_prefix.clear();
        answers.generation = state.tables_generation;
        answers.revision = state.revision;
    }
    std::shared_ptr<SharedAnswer const> answer;
    if (auto const found = answers.by_prefix.find(prefix); found != answers.by_prefix.end()) {
        answer = found->second;
    } else {
        static std::atomic<bool> const always{true};
        std::string const* tables = tables_and_tombstones_text(
            state, context.serving != nullptr ? *context.serving : always);
        if (tables == nullptr)
            return refusal(503, stopping_message);
        if (answers.nonce.empty()) {
            auto const random = context.tokens();
            answers.nonce = random ? random->substr(0, 16) : std::to_string(context.now_ms);
        }
        std::string body = prefix;
        body += *tables;
        body += '}';
        answer = std::make_shared<SharedAnswer const>(
            std::move(body), "\"" + answers.nonce + "-" + std::to_string(++answers.made) + "\"");
        // One answer per account; a long list means many accounts, and older ones are rebuilt.
        if (answers.by_prefix.size() >= max_answers_kept)
            answers.by_prefix.clear();
        answers.by_prefix.emplace(std::move(prefix), answer);
    }
    HttpResponse response;
    response.content_type = std::string{json_type};
    response.etag = answer->etag();
    response.vary_encoding = true;
    if (!request.if_none_match.empty() &&
        if_none_match_matches(request.if_none_match, answer->etag())) {
        response.status = 304;
        return response;
    }
    response.shared_body = answer->body();
    response.compressible = std::move(answer);
    return response;
}

HttpResponse mutate_route(HttpRequest const& request, MutationRequest const& mutation,
                          ApiContext& context) {
    WifiState& state = context.state;
    auto session =
        authenticate_session(state.sessions, state.comptes, request.bearer_token, context.now_ms);
    if (auto const* refused = std::get_if<SessionRefusal>(&session))
        return refusal(refused->status, refused->message);
    Actor const actor = actor_of(std::get<Json>(session));
    MutationOutcome const outcome = decide(state, mutation, actor, context.now_ms);

    if (auto const* accepted = std::get_if<MutationAccepted>(&outcome)) {
        // Acknowledged only once durable: a change answered 200 must survive a crash, and one
        // refused leaves nothing behind, so the collaborator's retry is not taken for a repeat.
        if (!context.journal(accepted->change))
            return refusal(503, not_saved_message);
        apply_accepted(state, *accepted);
        Json answer{{"ok", true}, {"revision", state.revision}};
        if (accepted->change.type == MutationType::upsert)
            answer["record"] = accepted->change.record;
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
    return refusal(refusal_status(refused.kind), refused.message);
}

Status acknowledge_pull(ApiContext& context, std::uint64_t revision_recue) {
    WifiState& state = context.state;
    // Only answers actually given count: a revision beyond the last one handed out would drop
    // changes the page never saw.
    auto const answered = std::find_if(
        state.handed_out.rbegin(), state.handed_out.rend(),
        [&](WifiState::HandedOut const& given) { return given.revision == revision_recue; });
    std::uint64_t const last_given =
        state.handed_out.empty() ? 0 : state.handed_out.back().revision;
    std::uint64_t const covered = std::min(revision_recue, last_given);
    std::deque<MutationWifi> delivered;
    while (!state.pending_mutations.empty() &&
           state.pending_mutations.front().revision <= covered) {
        state.pending_record_bytes -= state.pending_mutations.front().record_bytes;
        delivered.push_back(std::move(state.pending_mutations.front()));
        state.pending_mutations.pop_front();
    }
    bool const comptes_dirty = state.comptes_dirty;
    bool const invitations_dirty = state.invitations_dirty;
    if (answered != state.handed_out.rend()) {
        if (state.comptes_changes == answered->comptes_changes)
            state.comptes_dirty = false;
        if (state.invitations_changes == answered->invitations_changes)
            state.invitations_dirty = false;
    }
    // The state file keeps the account and invitation copies while they are unpulled: once stored
    // by the page they leave it too, or a restart would hand that old copy out again.
    bool const stored_copies =
        comptes_dirty != state.comptes_dirty || invitations_dirty != state.invitations_dirty;
    if (!delivered.empty() || stored_copies) {
        if (Status saved = context.save(); !saved) {
            for (auto change = delivered.rbegin(); change != delivered.rend(); ++change) {
                state.pending_record_bytes += change->record_bytes;
                state.pending_mutations.push_front(std::move(*change));
            }
            state.comptes_dirty = comptes_dirty;
            state.invitations_dirty = invitations_dirty;
            return Failure{std::string{pull_not_saved_message}};
        }
    }
    return success();
}

Result<std::string> pull_mutations(ApiContext& context,
                                   std::optional<std::uint64_t> revision_recue) {
    WifiState& state = context.state;
    if (revision_recue) {
        if (Status acknowledged = acknowledge_pull(context, *revision_recue); !acknowledged)
            return acknowledged.failure();
    }
    Json mutations = Json::array();
    for (MutationWifi const& change : state.pending_mutations)
        mutations.push_back(wire_json(change));
    state.handed_out.push_back(
        WifiState::HandedOut{state.revision, state.comptes_changes, state.invitations_changes});
    while (state.handed_out.size() > max_answers_remembered)
        state.handed_out.pop_front();
    return compact(
        Json{{"comptes_maj", state.comptes_dirty ? state.comptes : Json(nullptr)},
             {"invitations_maj", state.invitations_dirty ? state.invitations : Json(nullptr)},
             {"mutations", std::move(mutations)},
             {"revision", state.revision},
             {"sessions", active_sessions(state, context.now_ms)}});
}

} // namespace dorven::lan

/*
 * Takes a collaborator from an identifier or invitation code to an open session, and closes
 * sessions again. The routes meet only in the state held by `ApiContext`: a join reserves an
 * invitation and hands out the account's salt, a salt request does the latter alone, and a login
 * checks the hashes, marks the invitation used and adds the session. Login changes the documents
 * in place and puts them back if no token can be drawn or the journal fails. Logout and the
 * owner's revocation close sessions in memory first, then report whether that was written.
 */
#include "lan/access_routes.hpp"

#include "core/text.hpp"
#include "lan/accounts.hpp"
#include "lan/limits.hpp"

namespace dorven::lan {

namespace {

std::string query_identifier(std::string_view query) {
    // The first part named exactly "identifiant" wins; without a "=" it counts as empty.
    // "page=1&identifiant=Caisse+2" skips "page=1" and gives "caisse 2". Splitting comes before
    // decoding, so an escaped "&" or "=" stays inside the value.
    while (true) {
        std::size_t const end = query.find('&');
        std::string_view const part = query.substr(0, end);
        std::size_t const equals = part.find('=');
        if (part.substr(0, equals) == "identifiant") {
            std::string_view const value =
                equals == std::string_view::npos ? std::string_view{} : part.substr(equals + 1);
            // `trim` answers a view into the decoded temporary, which lives until the end of this
            // statement; `to_lower` makes the text that is returned.
            return to_lower(trim(percent_decode_lossy(value, PlusSign::space)));
        }
        if (end == std::string_view::npos)
            return {};
        query.remove_prefix(end + 1);
    }
}

// Read both by the answers that tell the page whether a password exists and by `check_secrets`, so
// that what is announced is what a login demands.
bool has_password(Json const& account) {
    return !text_member(account, "mot_de_passe_hash_hex").empty();
}

std::string wait_message(std::string_view start, std::uint64_t wait_ms) {
    std::uint64_t const seconds = seconds_to_wait(wait_ms);
    // Up to 120 the wait is told in seconds, beyond that in minutes rounded up, so that nobody is
    // told to come back too early: 121 gives (121 + 59) / 60 = 3 minutes.
    if (seconds > 120) {
        std::uint64_t const minutes = (seconds + 59) / 60;
        return std::string{start} + " Réessayez dans " + std::to_string(minutes) + " minutes.";
    }
    return std::string{start} + " Réessayez dans " + std::to_string(seconds) +
           (seconds > 1 ? " secondes." : " seconde.");
}

// The key of the fast login throttle: a wrong PIN typed on one device must not lock the account's
// owner out on another.
std::string login_attempt_key(std::string const& identifier, std::string const& peer) {
    // The identifier arrives trimmed and lowered, so spellings that differ only in case share one
    // count per device.
    return identifier + '\n' + peer;
}

// Steps 3 to 5 of a login: the secrets match and, at the first access, new ones are given.
std::optional<HttpResponse> check_secrets(Json const& account, Json const& body) {
    std::string const pin = text_member(body, "pin_hash_hex");
    // An empty hash is refused before the comparison; otherwise it would match an account whose
    // stored PIN hash is empty too.
    if (pin.empty() || !secret_equals(pin, text_member(account, "pin_hash_hex")))
        return refusal(401, "Code PIN incorrect.");
    // An account without a stored password hash is let through on its PIN alone.
    if (has_password(account) && !secret_equals(text_member(body, "mot_de_passe_hash_hex"),
                                                text_member(account, "mot_de_passe_hash_hex")))
        return refusal(401, "Mot de passe incorrect.");
    return std::nullopt;
}

std::string device_label(Json const& body) {
    Json const* label = member(body, "device_label");
    if (label == nullptr || !label->is_string())
        return "Appareil collaborateur";
    // Made valid before it is cut, because `first_code_points` expects valid UTF-8; the cut then
    // never splits a character.
    return first_code_points(utf8_lossy(label->get<std::string>()), limits::device_label_chars);
}

// The accounts and invitations as a login found them, put back when what it changed cannot be
// made durable.
class AccessBefore {
public:
    // Copies both documents whole, so it is built only once the secrets have matched, and before
    // the first change.
    explicit AccessBefore(WifiState const& state)
        : m_comptes(state.comptes), m_invitations(state.invitations),
          m_comptes_dirty(state.comptes_dirty), m_invitations_dirty(state.invitations_dirty),
          m_comptes_changes(state.comptes_changes),
          m_invitations_changes(state.invitations_changes) {}

    // Compares the change counters, not the documents: a change made without its
    // `mark_..._changed` call would go unnoticed here, and a failed write would then be confirmed
    // as a login.
    bool changed(WifiState const& state) const {
        return state.comptes_changes != m_comptes_changes ||
               state.invitations_changes != m_invitations_changes;
    }

    // Everything ran under the lock: no pull saw the changes, so the counters go back too.
    void restore(WifiState& state) const {
        // Replaces the documents themselves: references into them, such as `account` in
        // `login_route`, must not be used after this call.
        state.comptes = m_comptes;
        state.invitations = m_invitations;
        state.comptes_dirty = m_comptes_dirty;
        state.invitations_dirty = m_invitations_dirty;
        state.comptes_changes = m_comptes_changes;
        state.invitations_changes = m_invitations_changes;
    }

private:
    Json m_comptes;
    Json m_invitations;
    bool m_comptes_dirty;
    bool m_invitations_dirty;
    std::uint64_t m_comptes_changes;
    std::uint64_t m_invitations_changes;
};

} // namespace

HttpResponse salt_route(HttpRequest const& request, ApiContext& context) {
    std::string const identifier = query_identifier(request.query);
    auto const index = find_account_by_identifiant(context.state.comptes, identifier);
    if (!index)
        return refusal(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
    Json const& account = context.state.comptes[*index];
    if (!is_active_account(account))
        return refusal(403, "Ce compte a été révoqué par le Propriétaire.");
    // The two flags tell the page what `login_route` will ask for: the password hash, and the new
    // secrets of a first access.
    return json_response(200, Json{{"ok", true},
                                   {"sel_hex", text_member(account, "sel_hex")},
                                   {"a_mot_de_passe", has_password(account)},
                                   {"premier_acces", true_member(account, "premier_acces")}});
}

HttpResponse join_route(HttpRequest const& request, Json const& body, ApiContext& context) {
    WifiState& state = context.state;
    if (std::uint64_t const wait = state.join_failures.wait_ms(request.peer, context.now_ms))
        return refusal(
            429, wait_message("Trop de codes d'invitation erronés depuis cet appareil.", wait));
    // The ceiling over all peers holds back only addresses that already gave a wrong code: a
    // newcomer typing the right code is never turned away by someone else's guessing.
    if (state.join_failures.failures(request.peer) > 0) {
        // The key `{}` is the same for all peers, which makes this one count for the whole
        // network.
        if (std::uint64_t const wait = state.wrong_codes.wait_ms({}, context.now_ms))
            return refusal(429,
                           wait_message("Trop de codes d'invitation erronés sur le réseau.", wait));
    }
    std::string const code{trim(text_member(body, "code"))};
    Json* invitation = nullptr;
    for (Json& candidate : state.invitations) {
        // The code is compared as typed apart from the outer white space: unlike identifiers, it
        // is not lowered.
        if (text_member_equals(candidate, "code", code)) {
            invitation = &candidate;
            break;
        }
    }
    if (invitation == nullptr) {
        // A wrong code counts twice, for the peer and for the network. The refusals further down,
        // for a known code that is used, cancelled or expired, count for neither.
        state.join_failures.record_failure(request.peer, context.now_ms);
        state.wrong_codes.record_failure({}, context.now_ms);
        return refusal(404, "Code d'invitation introuvable sur l'appareil maître.");
    }
    std::string const status = text_member(*invitation, "statut");
    if (status == "consomme")
        return refusal(400, "Cette invitation a déjà été utilisée.");
    if (status == "annulee")
        return refusal(400, "Cette invitation a été annulée.");
    auto const expiry = non_negative_integer_member(*invitation, "expire_le_ms");
    // A missing expiry or 0 means no limit. The last millisecond still counts: with an expiry of
    // 1000, a join at 1000 passes and one at 1001 is refused.
    if (expiry && *expiry != 0 && *expiry < context.now_ms) {
        (*invitation)["statut"] = "expiree";
        mark_invitations_changed(state);
        return refusal(400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle "
                            "au propriétaire.");
    }

    std::string const account_id = text_member(*invitation, "collaborateur_id");
    std::string const identifier = to_lower(text_member(*invitation, "identifiant"));
    Json const* account = nullptr;
    for (Json const& candidate : state.comptes) {
        // Either match is enough, and the first account in list order that has one is taken; an id
        // match further down has no priority.
        if (text_member_equals(candidate, "id", account_id) ||
            to_lower(text_member(candidate, "identifiant")) == identifier) {
            account = &candidate;
            break;
        }
    }
    if (account == nullptr)
        return refusal(404, "Compte collaborateur associé introuvable.");
    if (!is_active_account(*account))
        return refusal(403, "Ce compte collaborateur a été révoqué.");

    // A success does not clear the peer's count: an insider holding one live code could otherwise
    // reset it between guesses.
    (*invitation)["statut"] = "reservee";
    // Reserved only after the account checks, so a refusal there leaves the invitation as it was.
    // The status "reservee" is not refused above: the same code can join again until a login turns
    // it into "consomme".
    mark_invitations_changed(state);
    return json_response(200, Json{{"ok", true},
                                   {"identifiant", text_member(*account, "identifiant")},
                                   {"nom_complet", text_member(*account, "nom_complet")},
                                   {"role", role_of(*account, "operateur")},
                                   {"premier_acces", true_member(*account, "premier_acces")},
                                   {"a_mot_de_passe", has_password(*account)},
                                   {"sel_hex", text_member(*account, "sel_hex")}});
}

HttpResponse login_route(HttpRequest const& request, Json const& body, ApiContext& context) {
    WifiState& state = context.state;
    std::string const identifier = to_lower(trim(text_member(body, "identifiant")));
    auto const index = find_account_by_identifiant(state.comptes, identifier);
    if (!index)
        return refusal(401, "Identifiant introuvable sur l'appareil maître.");
    std::string const attempt_key = login_attempt_key(identifier, request.peer);
    if (std::uint64_t const wait = state.login_failures.wait_ms(attempt_key, context.now_ms))
        return refusal(429,
                       wait_message("Trop de tentatives de connexion pour cet identifiant.", wait));
    // The ceiling over all devices holds back only devices that already failed for this
    // identifier: the person holding the right PIN, on a device of their own, always gets in.
    if (state.login_failures.failures(attempt_key) > 0) {
        if (std::uint64_t const wait =
                state.identifier_failures.wait_ms(identifier, context.now_ms))
            return refusal(
                429, wait_message("Trop de tentatives de connexion pour cet identifiant depuis une "
                                  "heure, tous appareils confondus.",
                                  wait));
    }
    // A reference into the state, not a copy: the first access below writes through it, and the
    // session and the answer then read the new values.
    Json& account = state.comptes[*index];
    if (!is_active_account(account))
        return refusal(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
    if (auto refused = check_secrets(account, body)) {
        // Counted under both keys: the first slows this device down, the second adds up the
        // failures of all devices for the identifier.
        state.login_failures.record_failure(attempt_key, context.now_ms);
        state.identifier_failures.record_failure(identifier, context.now_ms);
        return std::move(*refused);
    }
    AccessBefore const before{state};
    if (true_member(account, "premier_acces")) {
        std::string const salt = text_member(body, "nouveau_sel_hex");
        std::string const pin = text_member(body, "nouveau_pin_hash_hex");
        std::string const password = text_member(body, "nouveau_mdp_hash_hex");
        // All three or none: this refusal comes before the first assignment, so there is nothing
        // to put back.
        if (salt.empty() || pin.empty() || password.empty())
            return refusal(400, "Premier accès : vous devez définir votre nouveau mot de passe "
                                "personnel (6+ caractères) et votre nouveau PIN à 6 chiffres.");
        account["sel_hex"] = salt;
        account["pin_hash_hex"] = pin;
        account["mot_de_passe_hash_hex"] = password;
        // Cleared along with the new secrets, so that the next login checks these and asks for no
        // others.
        account["premier_acces"] = false;
        mark_comptes_changed(state);
    }

    std::string const code{trim(text_member(body, "code_invite"))};
    if (!code.empty()) {
        for (Json& invitation : state.invitations) {
            // An unknown code is passed over without refusing the login. There is no `break`: each
            // invitation bearing the code is marked used.
            if (text_member_equals(invitation, "code", code)) {
                invitation["statut"] = "consomme";
                mark_invitations_changed(state);
            }
        }
    }

    auto token = context.tokens();
    if (!token) {
        before.restore(state);
        return refusal(500, "Générateur aléatoire indisponible : session impossible à ouvrir.");
    }
    SessionWifi session;
    session.token = *token;
    session.token_sha256 = sha256_hex(*token);
    session.compte_id = text_member(account, "id");
    session.identifiant = text_member(account, "identifiant");
    session.nom_complet = text_member(account, "nom_complet");
    session.role = role_of(account, "operateur");
    session.device_label = device_label(body);
    session.cree_le_ms = context.now_ms;
    session.derniere_activite_ms = context.now_ms;
    session.expire_le_ms = context.now_ms + limits::session_lifetime_ms;
    // Pruned before the new session is added, so that the `pop_back` below removes exactly that
    // session.
    prune_expired_sessions(state.sessions, context.now_ms);
    state.sessions.push_back(session);
    // Reported for this device and identifier only; the count over all devices is left alone.
    state.login_failures.record_success(attempt_key);
    // The line carries the secrets chosen at a first access and the used invitation: confirmed
    // but lost at a restart, the new PIN would be refused and the code would open the door
    // again. A session alone not saved only fails to survive a restart; the collaborator then
    // logs in again.
    if (Status journaled = context.journal_login(session); !journaled && before.changed(state)) {
        state.sessions.pop_back();
        before.restore(state);
        return refusal(503, login_not_saved_message);
    }
    // The answer carries the token itself, while logout finds the session by its digest; the
    // account goes out through `stripped_account`, without its hashes.
    return json_response(200, Json{{"ok", true},
                                   {"token", *token},
                                   {"compte", stripped_account(account)},
                                   {"structure", state.structure},
                                   {"revision", state.revision}});
}

HttpResponse logout_route(HttpRequest const& request, ApiContext& context) {
    std::vector<std::string> closed;
    if (!request.bearer_token.empty()) {
        std::string const digest = sha256_hex(request.bearer_token);
        for (SessionWifi& session : context.state.sessions) {
            if (secret_equals(session.token_sha256, digest)) {
                // The session stays in the list, marked as revoked. The loop goes on to the end,
                // so that all entries with this digest are closed and journaled together.
                session.revoquee = true;
                closed.push_back(session.token_sha256);
            }
        }
    }
    // The session stays closed in memory either way; a logout is confirmed only once a restart
    // cannot bring it back. Without a session to close there is nothing to write.
    if (!closed.empty() && !context.journal_closing(closed))
        return refusal(503, logout_not_saved_message);
    return json_response(200, Json{{"ok", true}});
}

Status revoke_from_owner(ApiContext& context, std::string const& token_or_digest) {
    std::vector<std::string> const closed =
        revoke_sessions(context.state.sessions, token_or_digest);
    // When nothing matched, nothing is written and the call succeeds. A failure concerns the
    // record only: `revoke_sessions` has already run.
    if (!closed.empty() && !context.journal_closing(closed))
        return Failure{std::string{revocation_not_saved_message}};
    return success();
}

} // namespace dorven::lan

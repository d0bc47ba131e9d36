/*
 * Creates tokens and checks, closes and converts the sessions they open, in a vector the caller
 * owns. A bearer token is hashed, and its digest is compared with the one each session holds.
 * Closing a session only sets revoquee; the entry stays until it is pruned after its expiry. No
 * function here takes a lock, though several change sessions in place, so callers that share the
 * vector between threads must do the locking.
 */
#include "lan/sessions.hpp"

#include "lan/accounts.hpp"
#include "lan/limits.hpp"
#include "platform/secure_random.hpp"

#include <openssl/evp.h>

#include <array>

namespace dorven::lan {

namespace {

std::string hex(unsigned char const* bytes, std::size_t size) {
    constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, two digits for each byte: 0x3A gives "3a", and 32 bytes give 64 digits.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

bool is_token_digest(std::string_view text) {
    if (text.size() != 64)
        return false;
    for (char const c : text) {
        // Upper-case digits are refused because sha256_hex() writes lower case and digests are
        // compared byte for byte.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

Json session_members(SessionWifi const& session) {
    // Neither the token nor its digest is included: each caller adds the one meant for its reader.
    return Json{{"compte_id", session.compte_id},
                {"identifiant", session.identifiant},
                {"nom_complet", session.nom_complet},
                {"role", session.role},
                {"device_label", session.device_label},
                {"cree_le_ms", session.cree_le_ms},
                {"derniere_activite_ms", session.derniere_activite_ms},
                {"expire_le_ms", session.expire_le_ms},
                {"revoquee", session.revoquee}};
}

} // namespace

bool is_restorable(SessionWifi const& session, std::uint64_t now_ms) {
    return !session.revoquee && session.expire_le_ms > now_ms;
}

bool is_active(SessionWifi const& session, std::uint64_t now_ms) {
    // An activity time ahead of the clock counts as no idle time. With activity at 5000 and now at
    // 4000, the plain unsigned subtraction would wrap to a huge number and end the session.
    std::uint64_t const idle =
        session.derniere_activite_ms > now_ms ? 0 : now_ms - session.derniere_activite_ms;
    return is_restorable(session, now_ms) && idle <= limits::session_idle_ms;
}

Json session_for_page(SessionWifi const& session) {
    Json out = session_members(session);
    out["token"] = session.token.empty() ? session.token_sha256 : session.token;
    return out;
}

Json session_for_file(SessionWifi const& session) {
    Json out = session_members(session);
    out["token_sha256"] = session.token_sha256;
    return out;
}

std::optional<SessionWifi> session_from_file(Json const& stored) {
    if (!stored.is_object())
        return std::nullopt;
    SessionWifi session;
    session.token_sha256 = text_member(stored, "token_sha256");
    if (!is_token_digest(session.token_sha256)) {
        std::string const clear = text_member(stored, "token");
        if (clear.empty())
            return std::nullopt;
        // Only the digest of the clear token is kept; `token` stays empty, as for any other
        // session read from the file.
        session.token_sha256 = sha256_hex(clear);
    }
    session.compte_id = text_member(stored, "compte_id");
    session.identifiant = text_member(stored, "identifiant");
    session.nom_complet = text_member(stored, "nom_complet");
    session.role = text_member(stored, "role");
    session.device_label = text_member(stored, "device_label");
    session.cree_le_ms = non_negative_integer_member(stored, "cree_le_ms").value_or(0);
    // A missing activity time counts as 1970 (idle); a missing expiry as already past.
    session.derniere_activite_ms =
        non_negative_integer_member(stored, "derniere_activite_ms").value_or(0);
    session.expire_le_ms = non_negative_integer_member(stored, "expire_le_ms").value_or(0);
    session.revoquee = true_member(stored, "revoquee");
    return session;
}

bool secret_equals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of every pair without leaving early: 'a' against 'c' leaves
    // 0x02, and later equal bytes cannot clear it.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::string sha256_hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // `size` receives the real length, 32 bytes for SHA-256, so the rest of the larger buffer is
    // left out of the text. A failure gives an empty text.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        return {};
    return hex(digest.data(), size);
}

std::optional<std::string> new_random_token() {
    std::array<unsigned char, limits::token_bytes> bytes{};
    // The buffer starts as zeros, so going on after a failure could hand out a predictable token.
    if (!platform::fill_secure_random(bytes))
        return std::nullopt;
    return hex(bytes.data(), bytes.size());
}

std::vector<std::string> revoke_sessions(std::vector<SessionWifi>& sessions,
                                         std::string_view token_or_digest) {
    std::vector<std::string> closed;
    if (token_or_digest.empty())
        return closed;
    std::string const digest = sha256_hex(token_or_digest);
    for (SessionWifi& session : sessions) {
        // The loop does not stop at the first match, and a session that was already closed is
        // reported again if it matches.
        if (secret_equals(session.token_sha256, digest) ||
            secret_equals(session.token_sha256, token_or_digest)) {
            session.revoquee = true;
            closed.push_back(session.token_sha256);
        }
    }
    return closed;
}

void prune_expired_sessions(std::vector<SessionWifi>& sessions, std::uint64_t now_ms) {
    // Sessions closed before their expiry stay, so that authenticate_session() can still tell a
    // revoked session from an unknown one.
    std::erase_if(sessions,
                  [now_ms](SessionWifi const& session) { return session.expire_le_ms <= now_ms; });
}

std::variant<Json, SessionRefusal> authenticate_session(std::vector<SessionWifi>& sessions,
                                                        Json const& comptes,
                                                        std::string_view bearer_token,
                                                        std::uint64_t now_ms) {
    if (bearer_token.empty())
        return SessionRefusal{401, "Jeton de session manquant."};
    std::string const digest = sha256_hex(bearer_token);
    // Points into the vector, which must not grow or shrink while the pointer is in use.
    SessionWifi* session = nullptr;
    for (SessionWifi& candidate : sessions) {
        if (secret_equals(candidate.token_sha256, digest)) {
            session = &candidate;
            break;
        }
    }
    if (session == nullptr)
        return SessionRefusal{401, "Session inconnue ou expirée."};
    if (session->revoquee)
        return SessionRefusal{401, "Session révoquée par le Propriétaire."};
    if (session->expire_le_ms < now_ms) {
        // Closing is lasting: the session stays refused even if the clock is later set back.
        session->revoquee = true;
        return SessionRefusal{401, "Session expirée (durée maximale de 24 heures atteinte)."};
    }
    std::uint64_t const idle =
        session->derniere_activite_ms > now_ms ? 0 : now_ms - session->derniere_activite_ms;
    // A session idle for exactly the limit still passes.
    if (idle > limits::session_idle_ms) {
        session->revoquee = true;
        return SessionRefusal{401, "Session expirée après 5 minutes d'inactivité."};
    }
    std::optional<std::size_t> const account = find_account_by_id(comptes, session->compte_id);
    // Unlike a revoked account, a missing one does not close the session, which works again if the
    // account reappears in time.
    if (!account)
        return SessionRefusal{401, "Compte collaborateur introuvable."};
    if (!is_active_account(comptes[*account])) {
        session->revoquee = true;
        return SessionRefusal{401, "Ce compte a été révoqué par le Propriétaire."};
    }
    // Reached only after every check has passed, so a refused request does not prolong the
    // session.
    session->derniere_activite_ms = now_ms;
    return comptes[*account];
}

} // namespace dorven::lan

#pragma once

#include "lan/json_values.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Collaborator sessions: bearer tokens, their checks and their closing.
namespace dorven::lan {

// One login. The state file keeps only the SHA-256 digest of the token, so that a copy of the file
// opens no session; bearers are matched by digest. `token` is known only for sessions opened since
// the process started.
struct SessionWifi {
    std::string token;
    std::string token_sha256;
    std::string compte_id;
    std::string identifiant;
    std::string nom_complet;
    std::string role;
    std::string device_label;
    std::uint64_t cree_le_ms = 0;
    std::uint64_t derniere_activite_ms = 0;
    std::uint64_t expire_le_ms = 0;
    bool revoquee = false;
};

// Not closed, not past its 24 hours, and used within the last 5 minutes.
bool is_active(SessionWifi const& session, std::uint64_t now_ms);
// Not closed and not past its 24 hours: worth bringing back from the state file.
bool is_restorable(SessionWifi const& session, std::uint64_t now_ms);

// The session as the owner's page sees it. A session restored from the state file shows its token
// digest in `token`: the owner can still revoke it with that text, and the text opens nothing.
Json session_for_page(SessionWifi const& session);
// The session as the state file keeps it (`token_sha256` in place of `token`).
Json session_for_file(SessionWifi const& session);
// A session read back from the state file; nothing when it carries no usable token digest. A file
// from before digests were kept, holding the clear token, is read too.
std::optional<SessionWifi> session_from_file(Json const& stored);

// Lengths first, then every byte, so that the time taken does not reveal where texts differ.
bool secret_equals(std::string_view a, std::string_view b);
std::string sha256_hex(std::string_view text);

// A new token: 64 lower-case hexadecimal digits from the system's cryptographic generator. Nothing
// when the generator fails.
using TokenSource = std::function<std::optional<std::string>()>;
std::optional<std::string> new_random_token();

// Closes every session the text designates: a bearer token (matched by digest) or, for sessions
// restored from the state file, the digest the owner's page was shown. An empty text designates
// nothing. Answers the token digests of the sessions it closed.
std::vector<std::string> revoke_sessions(std::vector<SessionWifi>& sessions,
                                         std::string_view token_or_digest);
// Removes the sessions past their 24 hours: they can never be used again.
void prune_expired_sessions(std::vector<SessionWifi>& sessions, std::uint64_t now_ms);

struct SessionRefusal {
    int status;
    std::string message;
};

// Checks a bearer token against the sessions and the accounts, closing the session when it has
// run out, and moves its last activity to now. Answers a copy of the acting account.
std::variant<Json, SessionRefusal> authenticate_session(std::vector<SessionWifi>& sessions,
                                                        Json const& comptes,
                                                        std::string_view bearer_token,
                                                        std::uint64_t now_ms);

} // namespace dorven::lan

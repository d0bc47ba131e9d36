#pragma once

#include "lan/api_context.hpp"

#include <string_view>

// How collaborators get in: salt lookup, joining with an invitation code, login, logout.
namespace dorven::lan {

inline constexpr std::string_view logout_not_saved_message =
    "Déconnexion non enregistrée : l'appareil maître n'a pas pu l'écrire sur son disque (disque "
    "plein ou saturé). Réessayez dans un instant.";
inline constexpr std::string_view login_not_saved_message =
    "Connexion non enregistrée : l'appareil maître n'a pas pu l'écrire sur son disque (disque "
    "plein ou saturé). Réessayez dans un instant.";
inline constexpr std::string_view revocation_not_saved_message =
    "Révocation non enregistrée : l'appareil maître n'a pas pu l'écrire sur son disque (disque "
    "plein ou saturé). L'appareil reste bloqué tant que le partage est actif ; réessayez dans un "
    "instant.";

HttpResponse salt_route(HttpRequest const& request, ApiContext& context);
// `body` is the request's body, parsed before the lock was taken.
HttpResponse join_route(HttpRequest const& request, Json const& body, ApiContext& context);
HttpResponse login_route(HttpRequest const& request, Json const& body, ApiContext& context);
HttpResponse logout_route(HttpRequest const& request, ApiContext& context);

// Closes the sessions the owner designates (a token, or the digest shown for a restored session),
// then records it in the state file. When the save fails they stay closed in memory, and the
// failure says that a restart would reopen them.
Status revoke_from_owner(ApiContext& context, std::string const& token_or_digest);

} // namespace dorven::lan

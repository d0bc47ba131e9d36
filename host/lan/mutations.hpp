#pragma once

#include "lan/api_context.hpp"

#include <string>
#include <string_view>

// The collaborators' reads and writes of the server's copy, and the owner's pull of the accepted
// changes.
namespace dorven::lan {

inline constexpr std::string_view not_saved_message =
    "Modification non enregistrée : l'appareil maître n'a pas pu l'écrire sur son disque "
    "(disque plein ou saturé). Réessayez dans un instant.";
inline constexpr std::string_view stopping_message = "Partage Wi-Fi en cours d'arrêt.";
inline constexpr std::string_view pull_not_saved_message =
    "Modifications des collaborateurs non transmises : l'appareil maître n'a pas pu enregistrer "
    "leur remise sur son disque (disque plein ou saturé). Elles restent en attente pour le "
    "prochain essai.";

HttpResponse snapshot_route(HttpRequest const& request, ApiContext& context);
HttpResponse mutate_route(HttpRequest const& request, ApiContext& context);

// Takes the queue of accepted changes (and the account and invitation changes made by the server)
// for the owner's page: {comptes_maj, invitations_maj, mutations, revision, sessions}. When the
// emptied queue cannot be saved, nothing is handed over and the state stays as it was: changes
// given to the page must never come back after a restart.
Result<std::string> pull_mutations(ApiContext& context);

} // namespace dorven::lan

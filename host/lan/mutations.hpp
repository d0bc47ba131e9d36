#pragma once

#include "lan/api_context.hpp"
#include "lan/mutation_wifi.hpp"

#include <cstdint>
#include <optional>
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
    "Réception des modifications non enregistrée : l'appareil maître n'a pas pu l'écrire sur son "
    "disque (disque plein ou saturé). Les modifications restent en attente pour le prochain "
    "essai.";

HttpResponse snapshot_route(HttpRequest const& request, ApiContext& context);
// `mutation` is the request's body, read before the lock was taken.
HttpResponse mutate_route(HttpRequest const& request, MutationRequest const& mutation,
                          ApiContext& context);

// The owner's page has stored every change of the pull answered with `revision_recue`: those
// changes leave the queue and the state file, and the account and invitation changes that answer
// carried stop being dirty unless the server changed them again since. When the shortened queue
// cannot be saved, nothing is removed and the failure is answered.
Status acknowledge_pull(ApiContext& context, std::uint64_t revision_recue);

// Hands the owner's page every change still pending (and the account and invitation changes made
// by the server): {comptes_maj, invitations_maj, mutations, revision, sessions}. Nothing leaves
// the queue until a later call acknowledges this answer's revision: a pull whose answer never
// reached the page's database loses nothing.
Result<std::string> pull_mutations(ApiContext& context,
                                   std::optional<std::uint64_t> revision_recue);

} // namespace dorven::lan

#pragma once

#include "lan/mutation_wifi.hpp"
#include "lan/wifi_state.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Whether a collaborator's change enters the server's copy: the role rules, completeness,
// idempotence on `op_uuid`, the version-conflict rule, and what an accepted change leaves in the
// state. No I/O: the route records the change durably and writes the answer.
namespace dorven::lan {

// The account a change is made by.
struct Actor {
    std::string utilisateur; // its `identifiant`, or "collab" when it has none
    std::string role;        // its `role`, or "lecteur" when it has none
};

Actor actor_of(Json const& account);

// To be taken into the tables, the markers and the queue, with the revision raised to the
// change's. `change` is the queued change (with the record as stored), `tombstone` the marker a
// deletion leaves.
struct MutationAccepted {
    MutationWifi change;
    std::optional<Json> tombstone;
};
// Its `op_uuid` was accepted before: nothing changed.
struct MutationRepeated {};
// The server holds a newer version than the one the change was made from: nothing changed.
struct MutationConflict {
    Json current;
};
// Refused by a role rule (`forbidden`), as incomplete or malformed (`invalid`), as a record too
// large (`too_large`) or because the queue is full until the owner's next pull (`queue_full`):
// nothing changed.
enum class RefusalKind { forbidden, invalid, too_large, queue_full };
struct MutationRefused {
    RefusalKind kind;
    std::string_view message;
};

using MutationOutcome =
    std::variant<MutationAccepted, MutationRepeated, MutationConflict, MutationRefused>;

inline constexpr std::string_view version_out_of_range_message =
    "Numéro de version hors limites (au plus 9007199254740991).";
inline constexpr std::string_view base_version_invalid_message =
    "Numéro de version de départ invalide : un entier positif ou nul est attendu.";
inline constexpr std::string_view unknown_table_message =
    "Table inconnue : seules les tables des cinq modules peuvent être modifiées.";
inline constexpr std::string_view record_too_large_message =
    "Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.";
inline constexpr std::string_view queue_full_message =
    "Trop de modifications en attente : l'appareil maître doit d'abord les récupérer. "
    "Réessayez dans un instant.";
inline constexpr std::string_view version_conflict_message =
    "Conflit de version : cette fiche a été modifiée ailleurs.";

// Checks, in this order: the role, the table and `op_uuid`, a repeat, then the change itself.
// Changes nothing: the route first makes an accepted change durable, then applies it.
MutationOutcome decide(WifiState const& state, MutationRequest const& mutation, Actor const& actor,
                       std::uint64_t now_ms);
void apply_accepted(WifiState& state, MutationAccepted const& accepted);

// The HTTP status of a refusal.
int refusal_status(RefusalKind kind);

// `decide`, then `apply_accepted` when accepted.
MutationOutcome accept(WifiState& state, MutationRequest const& mutation, Actor const& actor,
                       std::uint64_t now_ms);

} // namespace dorven::lan

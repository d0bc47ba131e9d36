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

// To be taken into the tables, the markers and the queue, with the revision raised. `record` is
// the record as stored (upserts only), `tombstone` the marker a deletion leaves, `queued` the
// entry waiting for the owner's pull.
struct MutationAccepted {
    std::optional<Json> record;
    std::optional<Json> tombstone;
    std::string table;
    std::string id;
    std::string op_uuid;
    Json queued{nullptr};
};
// Its `op_uuid` was accepted before: nothing changed.
struct MutationRepeated {};
// The server holds a newer version than the one the change was made from: nothing changed.
struct MutationConflict {
    Json current;
};
// Refused by a role rule (`forbidden`) or as incomplete (`invalid`): nothing changed.
enum class RefusalKind { forbidden, invalid };
struct MutationRefused {
    RefusalKind kind;
    std::string_view message;
};

using MutationOutcome =
    std::variant<MutationAccepted, MutationRepeated, MutationConflict, MutationRefused>;

inline constexpr std::string_view version_out_of_range_message =
    "Numéro de version hors limites (au plus 9007199254740991).";
inline constexpr std::string_view version_conflict_message =
    "Conflit de version : cette fiche a été modifiée ailleurs.";

// Checks, in this order: the role, the table and `op_uuid`, a repeat, then the change itself.
// Changes nothing: the route first makes an accepted change durable, then applies it.
MutationOutcome decide(WifiState const& state, MutationWifi const& mutation, Actor const& actor,
                       std::uint64_t now_ms);
void apply_accepted(WifiState& state, MutationAccepted const& accepted);

// `decide`, then `apply_accepted` when accepted.
MutationOutcome accept(WifiState& state, MutationWifi const& mutation, Actor const& actor,
                       std::uint64_t now_ms);

} // namespace dorven::lan

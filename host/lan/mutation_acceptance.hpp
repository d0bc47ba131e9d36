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
// state. No I/O: the route saves the state and writes the answer.
namespace dorven::lan {

// The account a change is made by.
struct Actor {
    std::string utilisateur; // its `identifiant`, or "collab" when it has none
    std::string role;        // its `role`, or "lecteur" when it has none
};

Actor actor_of(Json const& account);

// Taken into the tables, the markers and the queue, with the revision raised. `record` is the
// record as stored (upserts only).
struct MutationAccepted {
    std::optional<Json> record;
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

inline constexpr std::string_view version_conflict_message =
    "Conflit de version : cette fiche a été modifiée ailleurs.";

// Checks, in this order: the role, the table and `op_uuid`, a repeat, then the change itself; an
// accepted change is applied to `state` at once.
MutationOutcome accept(WifiState& state, MutationWifi const& mutation, Actor const& actor,
                       std::uint64_t now_ms);

} // namespace dorven::lan

#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace dorven::assets {
class AssetTable;
}

namespace dorven::lan {

class WifiRuntime;

// The six LAN server commands of the command bridge. Results that carry data are JSON texts.
Result<std::string> demarrer_serveur_wifi(WifiRuntime& runtime, assets::AssetTable const& assets,
                                          std::uint16_t port, std::string const& snapshot_json);
void arreter_serveur_wifi(WifiRuntime& runtime);
std::string etat_serveur_wifi(WifiRuntime& runtime);
// `revision_recue`: the revision of the last pull answer the owner's page has stored completely;
// its changes leave the queue before the snapshot is merged or the pull answered.
Result<std::string> maj_snapshot_wifi(WifiRuntime& runtime, std::string const& snapshot_json,
                                      std::optional<std::uint64_t> revision_recue = std::nullopt);
Result<std::string>
tirer_mutations_wifi(WifiRuntime& runtime,
                     std::optional<std::uint64_t> revision_recue = std::nullopt);
Status revoquer_session_wifi(WifiRuntime& runtime, std::string const& token);

} // namespace dorven::lan

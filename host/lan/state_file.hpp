#pragma once

#include "lan/wifi_state.hpp"

#include <optional>
#include <string>
#include <string_view>

// The persisted part of the LAN server state: {applied_op_uuids, pending_mutations, revision,
// sessions} in <user data folder>/DORVEN/<folder>/wifi_state.json.
namespace dorven::lan {

// The folder derived from `identifiant_paquet`: characters other than ASCII letters, digits,
// space, "_", "-" and "." become "_", dots are stripped from both ends, and an empty result or one
// holding ".." (which could leave the DORVEN folder) gives "com.dorven.app".
std::string state_folder_name(std::string_view identifiant_paquet);

// Nothing when there is no user data folder.
std::optional<std::string> state_file_path(std::optional<std::string> const& data_folder,
                                           std::string_view identifiant_paquet);

// What the file holds. Sessions keep only the digest of their token. Accepted changes the owner's
// page has not pulled yet are kept too, so that a restart does not lose them.
Json state_document(WifiState const& state);

// Merges a read document: restorable sessions (a session already closed in memory stays closed),
// the remembered operation ids, the larger revision, and, when nothing is pending in memory, the
// pending changes (replayed on the tables).
void merge_state_document(WifiState& state, Json const& document, std::uint64_t now_ms);

// Failures are ignored: the server works on without persistence.
void save_state(WifiState const& state, std::optional<std::string> const& data_folder);
void load_state(WifiState& state, std::optional<std::string> const& data_folder,
                std::uint64_t now_ms);

} // namespace dorven::lan

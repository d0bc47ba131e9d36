#pragma once

#include "core/result.hpp"
#include "lan/wifi_state.hpp"

#include <optional>
#include <string>
#include <string_view>

// The persisted part of the LAN server state: {applied_op_uuids, pending_mutations, revision,
// sessions} in <user data folder>/DORVEN/<folder>/wifi_state.json, and beside it the journal
// wifi_state.json.journal, one line {mutation, revision} per change accepted since the file was
// last written whole. Accepting a change appends one line, whatever the length of the queue; the
// whole file is written at logins, logouts, revocations and the owner's pulls, and then covers the
// journal, which is removed.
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

// Journal lines whose revision the document already covers are skipped (the file was written
// whole after them); the others are replayed like the file's pending changes, only after a
// restart (nothing pending in memory before the merge).
void merge_journal(WifiState& state, std::string_view journal, std::uint64_t covered_revision);

// Writes the whole file, then removes the journal it now covers. Without a data folder there is
// nothing to write and nothing fails.
Status save_state(WifiState const& state, std::optional<std::string> const& data_folder);
// Makes one accepted change durable before it is applied: `queued` is its entry in the queue and
// `revision` the revision it brings.
Status journal_change(WifiState const& state, std::optional<std::string> const& data_folder,
                      Json const& queued, std::uint64_t revision);
// Also removes the temporary files an interrupted write left. A missing, unreadable or malformed
// file changes nothing.
void load_state(WifiState& state, std::optional<std::string> const& data_folder,
                std::uint64_t now_ms);

} // namespace dorven::lan

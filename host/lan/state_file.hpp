#pragma once

#include "core/result.hpp"
#include "lan/wifi_state.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The persisted part of the LAN server state: {applied_op_uuids, pending_mutations, revision,
// sauvegarde, sessions}, and while the owner's page has not stored them the server's own changes of
// the accounts and invitations (comptes_maj, invitations_maj), in <user data
// folder>/DORVEN/<folder>/wifi_state.json, and beside it the journal wifi_state.json.journal, one
// line per event since the file was last written whole: {mutation, revision} per accepted change,
// {session} per login, {fermee} per closed session. Accepting a change, a login and a logout each
// append one line, whatever the length of the queue; the whole file is written when the owner's
// page acknowledges pulled changes (or once the journal is long), and then covers the journal,
// which is removed.
namespace dorven::lan {

// The folder derived from `identifiant_paquet`: characters other than ASCII letters, digits,
// space, "_", "-" and "." become "_", dots are stripped from both ends, and an empty result or one
// holding ".." (which could leave the DORVEN folder) gives "com.dorven.app".
std::string state_folder_name(std::string_view identifiant_paquet);

// Nothing when there is no user data folder.
std::optional<std::string> state_file_path(std::optional<std::string> const& data_folder,
                                           std::string_view identifiant_paquet);

// What the file holds. Sessions keep only the digest of their token; sessions past their 24 hours
// are left out. Accepted changes the owner's page has not acknowledged yet are kept too, so that a
// restart does not lose them.
Json state_document(WifiState const& state, std::uint64_t now_ms);

// Merges a read document: restorable sessions (a session already closed in memory stays closed),
// the remembered operation ids, the larger revision, when nothing is pending in memory the pending
// changes (replayed on the tables), and the account and invitation copies not pulled yet unless
// memory has its own.
void merge_state_document(WifiState& state, Json const& document, std::uint64_t now_ms);

// Which of the server's own account and invitation changes not pulled yet a merge may take from the
// disk: only those memory does not hold already (memory is never older than the disk).
struct UnpulledCopies {
    bool comptes = false;
    bool invitations = false;
};

// Replays the journal after a restart (nothing pending in memory before the merge). Change lines
// whose revision the document already covers are skipped (the file was written whole after them);
// the others are replayed like the file's pending changes. Session lines bring back restorable
// sessions, and the account and invitation copies `take` allows when they follow the last whole
// write; closing lines close sessions.
void merge_journal(WifiState& state, std::string_view journal, std::uint64_t covered_revision,
                   std::uint64_t now_ms, UnpulledCopies take = {});

// Writes the whole file, then removes the journal it now covers. Without a data folder there is
// nothing to write and nothing fails.
Status save_state(WifiState& state, std::optional<std::string> const& data_folder,
                  std::uint64_t now_ms);
// Makes one accepted change durable before it is applied.
Status journal_change(WifiState& state, std::optional<std::string> const& data_folder,
                      MutationWifi const& change);
// Records a new session, or the closing of sessions (by token digest), already made in memory:
// one line appended, or the whole file once the journal is long.
Status journal_session(WifiState& state, std::optional<std::string> const& data_folder,
                       SessionWifi const& session, std::uint64_t now_ms);
Status journal_closed(WifiState& state, std::optional<std::string> const& data_folder,
                      std::vector<std::string> const& token_digests, std::uint64_t now_ms);
// Also removes the temporary files an interrupted write left. A missing file changes nothing; a
// file that cannot be read as a state document is kept aside under a dated name, never replaced
// silently, and `state_file_warning` says so. A file or journal that exists but cannot be read at
// all is a failure: nothing is merged, and `save_state` refuses until a later load reads it, for
// it may hold changes and sessions nobody has pulled (kept aside instead, it would start sharing
// without them).
Status load_state(WifiState& state, std::optional<std::string> const& data_folder,
                  std::uint64_t now_ms);

} // namespace dorven::lan

#pragma once

#include "lan/json_values.hpp"
#include "lan/limits.hpp"
#include "lan/mutation_wifi.hpp"
#include "lan/record_index.hpp"
#include "lan/sessions.hpp"
#include "lan/snapshot_answer.hpp"
#include "lan/throttle.hpp"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The LAN server's data: the owner's published copy, the collaborators' sessions and their
// accepted changes. Every use happens with the one lock of `WifiRuntime` held.
namespace dorven::lan {

struct WifiState {
    std::string app_nom = "DORVEN";
    std::string app_version = "1.2.0";
    std::string identifiant_paquet = "com.dorven.app";
    Json structure = Json::object();
    Json comptes = Json::array();
    Json invitations = Json::array();
    Json tables = Json::object(); // table name -> array of records
    Json tombstones = Json::array();
    std::vector<SessionWifi> sessions;
    // In acceptance order, hence in increasing `revision`.
    std::deque<MutationWifi> pending_mutations;
    std::size_t pending_record_bytes = 0;
    std::deque<std::string> applied_op_uuids;
    std::string ip = "127.0.0.1";
    std::uint16_t port = limits::default_port;
    std::uint64_t revision = 1;
    bool comptes_dirty = false;
    bool invitations_dirty = false;
    // Raised by every server-side change of `comptes` / `invitations`: a pull acknowledged by the
    // owner's page clears a dirty flag only when nothing changed after that pull answered.
    std::uint64_t comptes_changes = 0;
    std::uint64_t invitations_changes = 0;
    struct HandedOut {
        std::uint64_t revision = 0;
        std::uint64_t comptes_changes = 0;
        std::uint64_t invitations_changes = 0;
    };
    // The last pull answers (newest last); the owner's page acknowledges one by its revision.
    std::deque<HandedOut> handed_out;
    // Lines in the journal since the state file was last written whole.
    std::size_t journal_lines = 0;
    // Whole writes of the state file, kept in it as "sauvegarde". A journal line carrying the
    // copies of `comptes` / `invitations` not pulled yet names the write it follows, so that a
    // line left behind by a save interrupted before it removed the journal is known as covered.
    std::uint64_t whole_saves = 0;
    // Set when the state file could not be read at a start and was kept aside; shown to the owner.
    std::string state_file_warning;
    // Set while the state file or its journal exists but could not be read at the last start: the
    // message saying so. No whole write happens meanwhile, which would replace the file or remove
    // the journal with what they hold unread.
    std::string state_file_unread;

    // Raised by every change of `tables` or `tombstones`; the collaborators' copy is written once
    // per generation rather than once per request (it is the large answer every browser polls).
    std::uint64_t tables_generation = 0;
    std::uint64_t cached_generation = 0;
    std::string cached_tables_text;
    SnapshotAnswers snapshot_answers;
    // A cache of look-ups into `tables` and `tombstones`, filled while a change is decided on;
    // it changes nothing the state means, hence `mutable`.
    mutable RecordIndex record_index;

    // Not persisted: failed logins by identifier and peer address, and by identifier alone over an
    // hour; wrong invitation codes by peer address, and from all peers together over a minute.
    FailureThrottle login_failures;
    FailureWindow identifier_failures{limits::login_failures_per_window,
                                      limits::login_failures_window_ms};
    FailureThrottle join_failures;
    FailureWindow wrong_codes{limits::wrong_codes_per_window, limits::wrong_codes_window_ms};
};

// Merges a snapshot published by the owner's page. Members of the wrong JSON type are ignored one
// by one; pending changes are replayed on new tables; sessions of removed or deactivated accounts
// are closed.
void apply_snapshot(WifiState& state, Json const& snapshot);

// `,"tables":{...},"tombstones":[...]` as the collaborators' copy carries it, from the cache while
// neither changed; nothing when `serving` turned false (the server stopping) before it was written.
std::string const* tables_and_tombstones_text(WifiState& state, std::atomic<bool> const& serving);

// Applies queued changes to a table map with `edit_tables`. One index, used for nothing else,
// serves a whole replay, so that replaying a long queue on large tables does not scan a table for
// every change.
class Replay {
public:
    explicit Replay(Json& tables) : m_tables(tables) {}
    void apply(MutationWifi const& mutation) { edit_tables(m_tables, mutation, m_index, 0); }

private:
    Json& m_tables;
    RecordIndex m_index;
};

// Queues an accepted change (or one read back at restart) and counts its bytes.
void enqueue(WifiState& state, MutationWifi mutation);
// Server-side changes of the accounts or the invitations, for the owner's next pull.
void mark_comptes_changed(WifiState& state);
void mark_invitations_changed(WifiState& state);

// {actif, ip, port, revision, sessions (the active ones), url_base}.
Json status_json(WifiState const& state, bool running, std::uint64_t now_ms);

// Copies of the active sessions, as the owner's page sees them.
Json active_sessions(WifiState const& state, std::uint64_t now_ms);

} // namespace dorven::lan

#include "lan/state_file.hpp"

#include "core/text.hpp"
#include "lan/accounts.hpp"
#include "lan/limits.hpp"
#include "lan/time_text.hpp"
#include "platform/atomic_file.hpp"

#include <algorithm>
#include <deque>
#include <vector>

namespace dorven::lan {

namespace {

constexpr std::string_view default_folder = "com.dorven.app";
constexpr std::string_view journal_suffix = ".journal";

// Separators such as / are not kept, so the name stays a single folder.
bool is_kept_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

// Sessions from the file or the journal: restorable ones only, and a session already closed in
// memory stays closed. A reload while the server runs (a second start) keeps the clear token and
// the latest activity of sessions known in memory, which are not saved.
void restore_session(std::vector<SessionWifi>& restored, std::vector<SessionWifi> const& known,
                     Json const& stored, std::uint64_t now_ms) {
    auto session = session_from_file(stored);
    if (!session || !is_restorable(*session, now_ms))
        return;
    auto const same = [&](SessionWifi const& other) {
        return other.token_sha256 == session->token_sha256;
    };
    if (std::find_if(restored.begin(), restored.end(), same) != restored.end())
        return;
    auto const current = std::find_if(known.begin(), known.end(), same);
    if (current != known.end()) {
        if (current->revoquee)
            return;
        session->token = current->token;
        session->derniere_activite_ms =
            std::max(session->derniere_activite_ms, current->derniere_activite_ms);
    }
    restored.push_back(std::move(*session));
}

// A reload while the process runs (sharing switched off and on) finds the state in memory newer
// than the file and the journal: its sessions are kept as they are (clear token, latest activity,
// closings never written), and only sessions it does not know are taken from the disk.
void keep_known_sessions(WifiState& state, std::vector<SessionWifi> const& known,
                         std::uint64_t now_ms) {
    if (known.empty())
        return;
    std::vector<SessionWifi> kept;
    for (SessionWifi const& session : known) {
        if (is_restorable(session, now_ms))
            kept.push_back(session);
    }
    for (SessionWifi& loaded : state.sessions) {
        auto const same = [&](SessionWifi const& other) {
            return other.token_sha256 == loaded.token_sha256;
        };
        if (std::none_of(known.begin(), known.end(), same))
            kept.push_back(std::move(loaded));
    }
    state.sessions = std::move(kept);
}

// The same for the operation ids: those accepted in memory since the last whole save are only in
// the journal, which such a reload does not read while changes are pending. Ids from the disk that
// memory lacks come first, as older.
void keep_known_op_uuids(WifiState& state, std::deque<std::string> const& known) {
    if (known.empty())
        return;
    std::deque<std::string> kept;
    for (std::string& loaded : state.applied_op_uuids) {
        if (std::find(known.begin(), known.end(), loaded) == known.end())
            kept.push_back(std::move(loaded));
    }
    kept.insert(kept.end(), known.begin(), known.end());
    while (kept.size() > limits::remembered_op_uuids)
        kept.pop_front();
    state.applied_op_uuids = std::move(kept);
}

// The copies kept for the owner's next pull ("comptes_maj", "invitations_maj"), added to a document
// or a journal line while the matching flag is set.
void add_unpulled(Json& holder, WifiState const& state) {
    if (state.comptes_dirty)
        holder["comptes_maj"] = state.comptes;
    if (state.invitations_dirty)
        holder["invitations_maj"] = state.invitations;
}

// How far the server moved an invitation; the owner's page only ever makes one "active" again
// (a new code) or cancels it.
int invitation_progress(std::string_view statut) {
    if (statut == "reservee")
        return 1;
    if (statut == "consomme" || statut == "expiree")
        return 2;
    return 0;
}

// The server's own changes kept for the owner's pull, laid over what the owner's page published at
// the start, which holds what the owner changed meanwhile (a revocation, a cancelled code): the
// secrets chosen at a first access, and the invitations the server moved on. Without a published
// list, the kept copy is taken whole.
void restore_unpulled(WifiState& state, Json const& holder, UnpulledCopies take) {
    if (Json const* comptes = member(holder, "comptes_maj");
        take.comptes && comptes != nullptr && comptes->is_array()) {
        bool const whole = state.comptes.empty() && !comptes->empty();
        bool changed = whole;
        if (whole)
            state.comptes = *comptes;
        for (Json const& kept : *comptes) {
            auto const index = find_account_by_id(state.comptes, text_member(kept, "id"));
            if (whole || !index || !kept.is_object() || true_member(kept, "premier_acces"))
                continue;
            Json& account = state.comptes[*index];
            if (!true_member(account, "premier_acces"))
                continue;
            for (std::string_view const name :
                 {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex", "premier_acces"}) {
                if (Json const* value = member(kept, name))
                    account[std::string{name}] = *value;
            }
            changed = true;
        }
        if (changed)
            mark_comptes_changed(state);
    }
    if (Json const* invitations = member(holder, "invitations_maj");
        take.invitations && invitations != nullptr && invitations->is_array()) {
        bool const whole = state.invitations.empty() && !invitations->empty();
        bool changed = whole;
        if (whole)
            state.invitations = *invitations;
        for (Json const& kept : *invitations) {
            std::string const code = text_member(kept, "code");
            std::string const statut = text_member(kept, "statut");
            for (Json& invitation : state.invitations) {
                if (whole || code.empty() || !text_member_equals(invitation, "code", code))
                    continue;
                std::string const current = text_member(invitation, "statut");
                if (current != "annulee" &&
                    invitation_progress(statut) > invitation_progress(current)) {
                    invitation["statut"] = statut;
                    changed = true;
                }
            }
        }
        if (changed)
            mark_invitations_changed(state);
    }
}

std::string journal_path(std::string const& path) {
    return path + std::string{journal_suffix};
}

// "20261215T043000Z", for the name a state file that cannot be read is kept under.
std::string file_stamp(std::uint64_t now_ms) {
    std::string stamp;
    for (char const c : iso_utc_text(now_ms).substr(0, 19)) {
        if (c != '-' && c != ':')
            stamp += c;
    }
    return stamp + "Z";
}

// Why sharing does not start on a state file or journal that exists but cannot be read.
std::string unread_message(std::string const& path, std::string const& cause) {
    return "Le fichier « " + path + " » du partage Wi-Fi n'a pas pu être lu (" + cause +
           "). Il peut contenir des modifications et des sessions que l'appareil n'a pas encore "
           "reçues : le partage n'est pas démarré, pour ne pas le remplacer. Rendez ce fichier "
           "lisible (droits d'accès, disque), puis relancez le partage.";
}

Status append_line(WifiState& state, std::optional<std::string> const& data_folder,
                   Json const& line) {
    auto const path = state_file_path(data_folder, state.identifiant_paquet);
    if (!path)
        return success();
    Status appended = platform::append_line_durably(journal_path(*path), compact(line));
    if (appended)
        ++state.journal_lines;
    return appended;
}

// A session event already applied in memory: appended, or the whole file once the journal is
// long (the whole file then covers it).
Status record_session_event(WifiState& state, std::optional<std::string> const& data_folder,
                            Json const& line, std::uint64_t now_ms) {
    if (state.journal_lines >= limits::max_journal_lines)
        return save_state(state, data_folder, now_ms);
    return append_line(state, data_folder, line);
}

} // namespace

// Replaces characters unfit for the folder name, then trims dots at both ends: "..a/é.." becomes
// "..a__.." and then "a__". An empty name, one of dots alone, or one with ".." left inside, as in
// "a..b", gives the default folder.
std::string state_folder_name(std::string_view identifiant_paquet) {
    std::string const text = utf8_lossy(identifiant_paquet);
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            name += is_kept_character(text[i]) ? text[i] : '_';
            continue;
        }
        // One "_" for the whole multi-byte character.
        name += '_';
        // Continuation bytes have the form 10xxxxxx, so the second byte of "é" is passed over
        // here.
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    std::size_t const first = name.find_first_not_of('.');
    if (first == std::string::npos)
        return std::string{default_folder};
    name = name.substr(first, name.find_last_not_of('.') - first + 1);
    if (name.empty() || name.find("..") != std::string::npos)
        return std::string{default_folder};
    return name;
}

std::optional<std::string> state_file_path(std::optional<std::string> const& data_folder,
                                           std::string_view identifiant_paquet) {
    if (!data_folder)
        return std::nullopt;
    return *data_folder + "/DORVEN/" + state_folder_name(identifiant_paquet) + "/wifi_state.json";
}

Json state_document(WifiState const& state, std::uint64_t now_ms) {
    Json sessions = Json::array();
    for (SessionWifi const& session : state.sessions) {
        // Past its 24 hours a session can never be used again: it is pruned here.
        if (session.expire_le_ms > now_ms)
            sessions.push_back(session_for_file(session));
    }
    Json applied = Json::array();
    for (std::string const& op_uuid : state.applied_op_uuids)
        applied.push_back(op_uuid);
    Json pending = Json::array();
    for (MutationWifi const& change : state.pending_mutations)
        pending.push_back(stored_json(change));
    Json document{{"applied_op_uuids", std::move(applied)},
                  {"pending_mutations", std::move(pending)},
                  {"revision", state.revision},
                  {"sauvegarde", state.whole_saves},
                  {"sessions", std::move(sessions)}};
    add_unpulled(document, state);
    return document;
}

void merge_state_document(WifiState& state, Json const& document, std::uint64_t now_ms) {
    if (auto const saves = non_negative_integer_member(document, "sauvegarde"))
        state.whole_saves = std::max(state.whole_saves, *saves);
    restore_unpulled(state, document, {!state.comptes_dirty, !state.invitations_dirty});
    if (Json const* sessions = member(document, "sessions");
        sessions != nullptr && sessions->is_array()) {
        std::vector<SessionWifi> restored;
        for (Json const& stored : *sessions)
            restore_session(restored, state.sessions, stored, now_ms);
        state.sessions = std::move(restored);
    }
    if (Json const* applied = member(document, "applied_op_uuids");
        applied != nullptr && applied->is_array()) {
        state.applied_op_uuids.clear();
        for (Json const& op_uuid : *applied) {
            if (op_uuid.is_string())
                state.applied_op_uuids.push_back(op_uuid.get<std::string>());
        }
    }
    auto const revision = non_negative_integer_member(document, "revision");
    if (revision)
        state.revision = std::max(state.revision, *revision);
    // Changes pending in memory are newer than the file's (every change to the queue is saved),
    // so the file's queue only matters after a restart.
    Json const* pending = member(document, "pending_mutations");
    if (pending != nullptr && pending->is_array() && state.pending_mutations.empty()) {
        Replay replay{state.tables};
        for (Json const& stored : *pending) {
            auto change = mutation_from_stored(stored, revision.value_or(0));
            if (!change)
                continue;
            replay.apply(*change);
            enqueue(state, std::move(*change));
            ++state.tables_generation;
        }
    }
}

void merge_journal(WifiState& state, std::string_view journal, std::uint64_t covered_revision,
                   std::uint64_t now_ms, UnpulledCopies take) {
    Replay replay{state.tables};
    while (!journal.empty()) {
        std::size_t const end = journal.find('\n');
        std::string_view const line = journal.substr(0, end);
        journal.remove_prefix(end == std::string_view::npos ? journal.size() : end + 1);
        // A line cut short by a crash is not JSON here.
        Json const entry = parse_body_object(line);
        if (entry.empty())
            continue;
        ++state.journal_lines;
        if (Json const* session = member(entry, "session")) {
            std::vector<SessionWifi> restored = std::move(state.sessions);
            restore_session(restored, {}, *session, now_ms);
            state.sessions = std::move(restored);
            // Older than the last whole write (which holds what was still unpulled then): left
            // behind by a save interrupted before it removed the journal.
            if (auto const follows = non_negative_integer_member(entry, "sauvegarde");
                follows && *follows >= state.whole_saves)
                restore_unpulled(state, entry, take);
            continue;
        }
        if (Json const* closed = member(entry, "fermee"); closed != nullptr && closed->is_array()) {
            for (Json const& digest : *closed) {
                if (digest.is_string())
                    std::erase_if(state.sessions, [&](SessionWifi const& session) {
                        return session.token_sha256 == digest.get_ref<std::string const&>();
                    });
            }
            continue;
        }
        auto const revision = non_negative_integer_member(entry, "revision");
        Json const* stored = member(entry, "mutation");
        if (!revision || *revision <= covered_revision || stored == nullptr)
            continue;
        auto change = mutation_from_stored(*stored, *revision);
        if (!change)
            continue;
        change->revision = *revision;
        replay.apply(*change);
        state.applied_op_uuids.push_back(change->op_uuid);
        state.revision = std::max(state.revision, *revision);
        enqueue(state, std::move(*change));
        ++state.tables_generation;
    }
    while (state.applied_op_uuids.size() > limits::remembered_op_uuids)
        state.applied_op_uuids.pop_front();
}

Status save_state(WifiState& state, std::optional<std::string> const& data_folder,
                  std::uint64_t now_ms) {
    auto const path = state_file_path(data_folder, state.identifiant_paquet);
    if (!path)
        return success();
    if (!state.state_file_unread.empty())
        return Failure{state.state_file_unread};
    ++state.whole_saves;
    if (Status written =
            platform::replace_file_atomically(*path, compact(state_document(state, now_ms)));
        !written) {
        --state.whole_saves;
        return written;
    }
    platform::remove_file_durably(journal_path(*path));
    state.journal_lines = 0;
    return success();
}

Status journal_change(WifiState& state, std::optional<std::string> const& data_folder,
                      MutationWifi const& change) {
    return append_line(state, data_folder,
                       Json{{"mutation", wire_json(change)}, {"revision", change.revision}});
}

Status journal_session(WifiState& state, std::optional<std::string> const& data_folder,
                       SessionWifi const& session, std::uint64_t now_ms) {
    Json line{{"sauvegarde", state.whole_saves}, {"session", session_for_file(session)}};
    add_unpulled(line, state);
    return record_session_event(state, data_folder, line, now_ms);
}

Status journal_closed(WifiState& state, std::optional<std::string> const& data_folder,
                      std::vector<std::string> const& token_digests, std::uint64_t now_ms) {
    return record_session_event(state, data_folder, Json{{"fermee", token_digests}}, now_ms);
}

Status load_state(WifiState& state, std::optional<std::string> const& data_folder,
                  std::uint64_t now_ms) {
    auto const path = state_file_path(data_folder, state.identifiant_paquet);
    if (!path)
        return success();
    platform::remove_leftover_temporaries(*path);
    bool const restarted = state.pending_mutations.empty();
    // Both are read before anything is merged: a failure leaves the state as it was.
    auto const text = platform::read_file_if_present(*path);
    auto const journal = restarted ? platform::read_file_if_present(journal_path(*path))
                                   : Result<std::optional<std::string>>{std::nullopt};
    if (!text || !journal) {
        state.state_file_unread = !text ? unread_message(*path, text.error())
                                        : unread_message(journal_path(*path), journal.error());
        return Failure{state.state_file_unread};
    }
    state.state_file_unread.clear();
    UnpulledCopies const take{!state.comptes_dirty, !state.invitations_dirty};
    std::vector<SessionWifi> const known = state.sessions;
    std::deque<std::string> const known_op_uuids = state.applied_op_uuids;
    std::uint64_t covered_revision = 0;
    if (text.value()) {
        Json const document = parse_body_object(*text.value());
        if (!document.empty()) {
            merge_state_document(state, document, now_ms);
            covered_revision = non_negative_integer_member(document, "revision").value_or(0);
        } else {
            // Whatever it holds (sessions, changes not pulled yet) may still be recovered by hand;
            // the next save must not overwrite it.
            std::string const aside = *path + ".illisible-" + file_stamp(now_ms);
            Status moved = platform::move_aside(*path, aside);
            state.state_file_warning =
                moved ? "Le fichier d'état du partage Wi-Fi était illisible : il a été mis de côté "
                        "sous « " +
                            aside +
                            " ». Les sessions et les modifications en attente qu'il contenait "
                            "n'ont pas été reprises."
                      : "Le fichier d'état du partage Wi-Fi « " + *path +
                            " » est illisible et n'a pas pu être mis de côté : " + moved.error();
        }
    }
    if (restarted && journal.value())
        merge_journal(state, *journal.value(), covered_revision, now_ms, take);
    keep_known_sessions(state, known, now_ms);
    keep_known_op_uuids(state, known_op_uuids);
    return success();
}

} // namespace dorven::lan

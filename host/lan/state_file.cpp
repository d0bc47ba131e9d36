/*
 * Keeps the state on disk as one JSON document plus a journal of changes made since it was
 * written. save_state rewrites the document and drops the journal, journal_change appends one line
 * to the journal, and load_state merges the document and then the journal lines it does not cover,
 * which the revision number tells. The tables are not written; they are brought up to date by
 * replaying the pending changes. Without a data folder, saving succeeds and loading does nothing.
 */
#include "lan/state_file.hpp"

#include "core/text.hpp"
#include "lan/limits.hpp"
#include "platform/atomic_file.hpp"

#include <algorithm>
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

// Entries from disk are checked before they are replayed: both kinds need op_uuid and table, an
// upsert also a record object, a delete an id, and other types are refused.
bool is_usable_pending_change(Json const& mutation) {
    if (!mutation.is_object() || text_member(mutation, "op_uuid").empty() ||
        text_member(mutation, "table").empty())
        return false;
    std::string const type = text_member(mutation, "type");
    if (type == "upsert") {
        Json const* record = member(mutation, "record");
        return record != nullptr && record->is_object();
    }
    return type == "delete" && !text_member(mutation, "id").empty();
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

Json state_document(WifiState const& state) {
    Json sessions = Json::array();
    for (SessionWifi const& session : state.sessions)
        sessions.push_back(session_for_file(session));
    Json applied = Json::array();
    for (std::string const& op_uuid : state.applied_op_uuids)
        applied.push_back(op_uuid);
    return Json{{"applied_op_uuids", std::move(applied)},
                {"pending_mutations", state.pending_mutations},
                {"revision", state.revision},
                {"sessions", std::move(sessions)}};
}

void merge_state_document(WifiState& state, Json const& document, std::uint64_t now_ms) {
    if (Json const* sessions = member(document, "sessions");
        sessions != nullptr && sessions->is_array()) {
        // Built apart because the list in memory is still searched while this one fills; it then
        // replaces that list.
        std::vector<SessionWifi> restored;
        for (Json const& stored : *sessions) {
            auto session = session_from_file(stored);
            if (!session || !is_restorable(*session, now_ms))
                continue;
            // A reload while the server runs (a second start) must not reopen a session closed
            // in memory, nor forget its clear token and latest activity, which are not saved.
            auto const known = std::find_if(
                state.sessions.begin(), state.sessions.end(), [&](SessionWifi const& current) {
                    return current.token_sha256 == session->token_sha256;
                });
            if (known != state.sessions.end()) {
                if (known->revoquee)
                    continue;
                session->token = known->token;
                session->derniere_activite_ms =
                    std::max(session->derniere_activite_ms, known->derniere_activite_ms);
            }
            restored.push_back(std::move(*session));
        }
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
    // Taking the larger keeps the revision from going back: 12 in memory and 9 in the file leave
    // 12.
    if (auto revision = non_negative_integer_member(document, "revision"))
        state.revision = std::max(state.revision, *revision);
    // Changes pending in memory are newer than the file's (every change to the queue is saved),
    // so the file's queue only matters after a restart.
    Json const* pending = member(document, "pending_mutations");
    if (pending != nullptr && pending->is_array() && state.pending_mutations.empty()) {
        RecordIndex index;
        for (Json const& mutation : *pending) {
            if (!is_usable_pending_change(mutation))
                continue;
            replay_mutation(state.tables, mutation, index);
            // Queued again as well as replayed, since the change is still pending after a restart.
            state.pending_mutations.push_back(mutation);
            ++state.tables_generation;
        }
    }
}

void merge_journal(WifiState& state, std::string_view journal, std::uint64_t covered_revision) {
    RecordIndex index;
    while (!journal.empty()) {
        std::size_t const end = journal.find('\n');
        // Without a line break end is npos, and substr takes the whole rest as the last line.
        std::string_view const line = journal.substr(0, end);
        journal.remove_prefix(end == std::string_view::npos ? journal.size() : end + 1);
        // A line cut short by a crash, or one nested beyond the limit, is not JSON here.
        Json const entry = parse_body_object(line);
        auto const revision = non_negative_integer_member(entry, "revision");
        Json const* mutation = member(entry, "mutation");
        if (!revision || *revision <= covered_revision || mutation == nullptr ||
            !is_usable_pending_change(*mutation))
            continue;
        replay_mutation(state.tables, *mutation, index);
        state.pending_mutations.push_back(*mutation);
        // The list read from the document predates this change, so its op_uuid is added here.
        state.applied_op_uuids.push_back(text_member(*mutation, "op_uuid"));
        state.revision = std::max(state.revision, *revision);
        ++state.tables_generation;
    }
    // Dropped from the front, where the oldest ids are.
    while (state.applied_op_uuids.size() > limits::remembered_op_uuids)
        state.applied_op_uuids.pop_front();
}

Status save_state(WifiState const& state, std::optional<std::string> const& data_folder) {
    auto const path = state_file_path(data_folder, state.identifiant_paquet);
    if (!path)
        return success();
    // The document goes first: if the program stops before the journal is removed, the lines left
    // behind have revisions the document covers, and merge_journal skips them. If the write fails,
    // the journal stays.
    if (Status written = platform::replace_file_atomically(*path, compact(state_document(state)));
        !written)
        return written;
    platform::remove_file_durably(*path + std::string{journal_suffix});
    return success();
}

// The entry must stay on one line, since merge_journal splits at line breaks, and its revision
// must be above that of the saved document or loading will skip it.
Status journal_change(WifiState const& state, std::optional<std::string> const& data_folder,
                      Json const& queued, std::uint64_t revision) {
    auto const path = state_file_path(data_folder, state.identifiant_paquet);
    if (!path)
        return success();
    return platform::append_durably(*path + std::string{journal_suffix},
                                    compact(Json{{"mutation", queued}, {"revision", revision}}) +
                                        "\n");
}

void load_state(WifiState& state, std::optional<std::string> const& data_folder,
                std::uint64_t now_ms) {
    auto const path = state_file_path(data_folder, state.identifiant_paquet);
    if (!path)
        return;
    platform::remove_leftover_temporaries(*path);
    // Read before the merge, which may fill the queue itself.
    bool const restarted = state.pending_mutations.empty();
    std::uint64_t covered_revision = 0;
    if (auto const text = platform::read_whole_file(*path)) {
        Json const document = parse_body_object(*text);
        // Without a usable document covered_revision stays 0, so journal lines from revision 1 on
        // are replayed.
        if (!document.empty()) {
            merge_state_document(state, document, now_ms);
            covered_revision = non_negative_integer_member(document, "revision").value_or(0);
        }
    }
    // With changes already pending in memory the journal is left alone, as replaying it would
    // queue them a second time.
    if (!restarted)
        return;
    if (auto const journal = platform::read_whole_file(*path + std::string{journal_suffix}))
        merge_journal(state, *journal, covered_revision);
}

} // namespace dorven::lan

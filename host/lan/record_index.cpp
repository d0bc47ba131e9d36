/*
 * Keeps two caches over the server's JSON, record positions by table and a set of deletion
 * markers, each filled at the first look-up that needs it. Both belong to one generation, and a
 * look-up with another generation drops them first. After a change, the caller reports what moved
 * and then calls `advance`, which keeps the caches in use.
 */
#include "lan/record_index.hpp"

namespace dorven::lan {

namespace {

// The separator keeps pairs apart: "a" with "bc" and "ab" with "c" would otherwise share a key.
std::string tombstone_key(std::string const& table, std::string const& id) {
    return table + '\n' + id;
}

} // namespace

void RecordIndex::follow(std::uint64_t generation) {
    if (m_generation == generation)
        return;
    m_positions.clear();
    m_tombstones.reset();
    m_generation = generation;
}

std::optional<std::size_t> RecordIndex::find(Json const& tables, std::uint64_t generation,
                                             std::string const& table, std::string const& id) {
    follow(generation);
    auto indexed = m_positions.find(table);
    if (indexed == m_positions.end()) {
        std::unordered_map<std::string, std::size_t> positions;
        Json const* records = member(tables, table);
        if (records != nullptr && records->is_array()) {
            for (std::size_t i = 0; i < records->size(); ++i) {
                Json const* record_id = member((*records)[i], "id");
                // The first of several records sharing an id is the one a change replaces.
                if (record_id != nullptr && record_id->is_string())
                    positions.emplace(record_id->get<std::string>(), i);
            }
        }
        // A table that is missing or not an array is stored too, as an empty map, so it is not
        // looked for again.
        indexed = m_positions.emplace(table, std::move(positions)).first;
    }
    auto const found = indexed->second.find(id);
    if (found == indexed->second.end())
        return std::nullopt;
    return found->second;
}

bool RecordIndex::has_tombstone(Json const& tombstones, std::uint64_t generation,
                                std::string const& table, std::string const& id) {
    follow(generation);
    if (!m_tombstones) {
        m_tombstones.emplace();
        if (tombstones.is_array()) {
            for (Json const& marker : tombstones)
                m_tombstones->insert(
                    tombstone_key(text_member(marker, "table"), text_member(marker, "id")));
        }
    }
    return m_tombstones->contains(tombstone_key(table, id));
}

void RecordIndex::record_placed(std::string const& table, std::string const& id,
                                std::size_t position) {
    auto const indexed = m_positions.find(table);
    // `emplace` leaves an id already indexed at its first position. A table not indexed yet needs
    // nothing: its first look-up reads it whole.
    if (indexed != m_positions.end())
        indexed->second.emplace(id, position);
}

void RecordIndex::table_rewritten(std::string const& table) {
    // Removing a record shifts those after it, so the whole table's positions go.
    m_positions.erase(table);
}

void RecordIndex::tombstone_added(std::string const& table, std::string const& id) {
    if (m_tombstones)
        m_tombstones->insert(tombstone_key(table, id));
}

void RecordIndex::tombstones_rewritten() {
    m_tombstones.reset();
}

void RecordIndex::advance(std::uint64_t from, std::uint64_t to) {
    // An index at 5 ignores a move from 7 to 8, and the next look-up rebuilds it.
    if (m_generation == from)
        m_generation = to;
}

} // namespace dorven::lan

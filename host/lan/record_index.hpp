#pragma once

#include "lan/json_values.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

// Where each record of the server's tables sits, and which deletion markers exist, so that
// accepting a change costs the same whatever the size of the tables and of the queue of changes
// waiting for the owner. The index is valid for one `tables_generation`: every change of the tables
// raises it, and a change the index was not told about leaves it behind, to be rebuilt (one table
// at a time) at the next look-up.
namespace dorven::lan {

class RecordIndex {
public:
    // The position of the first record of `table` whose `id` is `id`.
    std::optional<std::size_t> find(Json const& tables, std::uint64_t generation,
                                    std::string const& table, std::string const& id);
    // Whether a deletion marker names `table` and `id`.
    bool has_tombstone(Json const& tombstones, std::uint64_t generation, std::string const& table,
                       std::string const& id);

    // What an accepted change did, told before the generation moves on with `advance`.
    void record_placed(std::string const& table, std::string const& id, std::size_t position);
    void table_rewritten(std::string const& table);
    void tombstone_added(std::string const& table, std::string const& id);
    void tombstones_rewritten();
    // The tables went from `from` to `to` by the changes told above only.
    void advance(std::uint64_t from, std::uint64_t to);

private:
    void follow(std::uint64_t generation);

    std::optional<std::uint64_t> m_generation;
    std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> m_positions;
    std::optional<std::unordered_set<std::string>> m_tombstones;
};

} // namespace dorven::lan

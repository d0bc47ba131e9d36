#pragma once

#include "lan/json_values.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A collaborator's change as the body of POST "/api/wifi/mutate" carries it, read once at the edge;
// the acceptance rules work on this value, never on the raw JSON.
namespace dorven::lan {

enum class MutationType { upsert, deletion, unknown };

struct MutationWifi {
    MutationType type = MutationType::unknown;
    // Empty when missing or not a text.
    std::string table;
    std::string op_uuid;
    // Upsert: the record, only when the body's `record` is a JSON object.
    std::optional<Json> record;
    // Upsert: the record's text `id`; deletion: the body's text `id`. Empty when there is none.
    std::string id;
    // Upsert: the version the browser's edit started from, when it is a non-negative integer.
    std::optional<std::uint64_t> base_version;
    // Upsert: `base_version` is an integer beyond what the page can represent (2^53 - 1).
    bool base_version_out_of_range = false;
    // Upsert: overwrite despite a newer version on the server (only the JSON value true).
    bool force = false;
};

// A body that is not a JSON object, or nests deeper than the limit, reads as an empty object: a
// change of unknown type with no table.
MutationWifi parse_mutation(std::string_view body);

} // namespace dorven::lan

/*
 * Reads a browser's JSON request into a MutationRequest, and turns an accepted change into JSON
 * for the owner's pull or for storage and back. Both readers settle the type first, because it
 * decides whether a change carries a whole record or only an id. edit_tables then applies a change
 * to the table map and keeps the RecordIndex in step, so that later lookups by id still land on
 * the right position.
 */
#include "lan/mutation_wifi.hpp"

#include "lan/limits.hpp"

#include <algorithm>

namespace dorven::lan {

namespace {

constexpr std::string_view upsert_text = "upsert";
constexpr std::string_view delete_text = "delete";

MutationType type_of(std::string_view type) {
    if (type == upsert_text)
        return MutationType::upsert;
    if (type == delete_text)
        return MutationType::deletion;
    return MutationType::unknown;
}

// Every type but upsert gives "delete", so callers must not pass unknown; a MutationWifi never
// holds it.
std::string_view text_of(MutationType type) {
    return type == MutationType::upsert ? upsert_text : delete_text;
}

} // namespace

bool is_module_table(std::string_view table) {
    return std::find(module_tables.begin(), module_tables.end(), table) != module_tables.end();
}

MutationRequest parse_mutation_request(std::string_view body) {
    Json object = parse_request_object(body);
    MutationRequest mutation;
    mutation.type = type_of(text_member(object, "type"));
    mutation.table = text_member(object, "table");
    mutation.op_uuid = text_member(object, "op_uuid");
    if (mutation.type == MutationType::upsert) {
        auto const record = object.find("record");
        if (record != object.end() && record->is_object()) {
            // The id is copied before the next line moves the record out of `object`.
            mutation.id = text_member(*record, "id");
            mutation.record = std::move(*record);
        }
    } else if (mutation.type == MutationType::deletion) {
        mutation.id = text_member(object, "id");
    }
    if (object.contains("base_version")) {
        mutation.base_version = non_negative_integer_member(object, "base_version");
        // Covers both a value that is no whole number and one above the limit. The version and the
        // invalid flag are thus never set together: 5 gives version 5, while 1.5 gives no version
        // and the flag.
        if (!mutation.base_version || *mutation.base_version > limits::max_version) {
            mutation.base_version.reset();
            mutation.base_version_invalid = true;
        }
    }
    mutation.force = true_member(object, "force");
    return mutation;
}

Json wire_json(MutationWifi const& mutation) {
    Json out{{"op_uuid", mutation.op_uuid},
             {"type", text_of(mutation.type)},
             {"table", mutation.table},
             {"utilisateur", mutation.utilisateur}};
    if (mutation.type == MutationType::upsert)
        out["record"] = mutation.record;
    else
        out["id"] = mutation.id;
    return out;
}

Json stored_json(MutationWifi const& mutation) {
    Json out = wire_json(mutation);
    out["revision"] = mutation.revision;
    return out;
}

std::optional<MutationWifi> mutation_from_stored(Json const& stored,
                                                 std::uint64_t default_revision) {
    if (!stored.is_object())
        return std::nullopt;
    MutationWifi mutation;
    mutation.type = type_of(text_member(stored, "type"));
    mutation.op_uuid = text_member(stored, "op_uuid");
    mutation.table = text_member(stored, "table");
    mutation.utilisateur = text_member(stored, "utilisateur");
    mutation.revision = non_negative_integer_member(stored, "revision").value_or(default_revision);
    if (mutation.op_uuid.empty() || mutation.table.empty())
        return std::nullopt;
    if (mutation.type == MutationType::upsert) {
        Json const* record = member(stored, "record");
        if (record == nullptr || !record->is_object())
            return std::nullopt;
        mutation.record = *record;
        mutation.id = text_member(*record, "id");
        // stored_json does not write the size, so it is measured again here; acknowledge_pull
        // later subtracts it from the queue's byte total.
        mutation.record_bytes = compact(*record).size();
        return mutation;
    }
    if (mutation.type == MutationType::deletion) {
        mutation.id = text_member(stored, "id");
        if (mutation.id.empty())
            return std::nullopt;
        return mutation;
    }
    return std::nullopt;
}

void edit_tables(Json& tables, MutationWifi const& mutation, RecordIndex& index,
                 std::uint64_t generation) {
    if (mutation.table.empty() || !tables.is_object())
        return;
    if (mutation.type == MutationType::deletion) {
        auto const found = tables.find(mutation.table);
        if (found == tables.end())
            return;
        remove_records_with_id(*found, mutation.id);
        // Removing records shifts the ones after them, so the positions the index held for this
        // table no longer apply.
        index.table_rewritten(mutation.table);
        return;
    }
    if (!tables.contains(mutation.table))
        tables[mutation.table] = Json::array();
    Json& records = tables[mutation.table];
    // A table that is present but not an array is left as it is.
    if (!records.is_array())
        return;
    if (auto const position = index.find(tables, generation, mutation.table, mutation.id)) {
        // Replacing in place moves no other record, so the index needs no notice.
        records[*position] = mutation.record;
        return;
    }
    records.push_back(mutation.record);
    // The new record sits last: in a table that held 3 records its position is 3. It is indexed
    // only when its own `id` text matches the change's id, so the index never points an id at a
    // record without it.
    if (text_member_equals(mutation.record, "id", mutation.id))
        index.record_placed(mutation.table, mutation.id, records.size() - 1);
}

} // namespace dorven::lan

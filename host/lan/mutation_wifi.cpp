/*
 * Turns a change's body into a typed value without judging it: a member that is missing or of the
 * wrong kind leaves its field empty, and the acceptance rules decide what that means.
 */
#include "lan/mutation_wifi.hpp"

#include "lan/limits.hpp"

namespace dorven::lan {

namespace {

MutationType type_of(std::string_view type) {
    if (type == "upsert")
        return MutationType::upsert;
    if (type == "delete")
        return MutationType::deletion;
    return MutationType::unknown;
}

} // namespace

MutationWifi parse_mutation(std::string_view body) {
    Json object = parse_body_object(body);
    MutationWifi mutation;
    mutation.type = type_of(text_member(object, "type"));
    mutation.table = text_member(object, "table");
    mutation.op_uuid = text_member(object, "op_uuid");
    if (mutation.type == MutationType::upsert) {
        auto const record = object.find("record");
        if (record != object.end() && record->is_object()) {
            // The id is copied out before the next line moves the record away.
            mutation.id = text_member(*record, "id");
            mutation.record = std::move(*record);
        }
    } else if (mutation.type == MutationType::deletion) {
        mutation.id = text_member(object, "id");
    }
    mutation.base_version = non_negative_integer_member(object, "base_version");
    // A number past the limit is dropped but flagged, so that it is not mistaken for a change that
    // named no version.
    if (mutation.base_version && *mutation.base_version > limits::max_version) {
        mutation.base_version.reset();
        mutation.base_version_out_of_range = true;
    }
    mutation.force = true_member(object, "force");
    return mutation;
}

} // namespace dorven::lan

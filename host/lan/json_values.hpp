#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading the loosely typed JSON values the page and the collaborators send: a member counts only
// when it has the expected JSON type.
namespace dorven::lan {

using Json = nlohmann::json;

// Compact text with members in ascending name order; invalid UTF-8 in strings is replaced rather
// than thrown about.
std::string compact(Json const& value);
// The same text, or nothing once `keep_going` turns false while it is written: a stop does not wait
// for the collaborators' copy of large tables to be written out in full.
std::optional<std::string> compact_while(Json const& value, std::atomic<bool> const& keep_going);

// The member as a text when it is a JSON string, else the empty text.
std::string text_member(Json const& object, std::string_view name);
// True only when the member is exactly the JSON value true.
bool true_member(Json const& object, std::string_view name);
// The value when it is a JSON integer that is not negative.
std::optional<std::uint64_t> non_negative_integer(Json const& value);
std::optional<std::uint64_t> non_negative_integer_member(Json const& object, std::string_view name);
// The member is a text equal to `value`.
bool text_member_equals(Json const& object, std::string_view name, std::string_view value);
// Removes from an array every element whose `id` is a text equal to `id`.
void remove_records_with_id(Json& records, std::string_view id);
// The member itself, or nullptr when the object lacks it (or is not an object).
Json const* member(Json const& object, std::string_view name);

// A request body as a JSON object: anything that is not a JSON object, or that nests deeper than
// the limit, counts as an empty object.
Json parse_body_object(std::string_view body);
// The same for what collaborators send, with the lower request limit: whatever a request brings
// in must still be readable once the server has wrapped it into its own files.
Json parse_request_object(std::string_view body);

// Whether JSON text nests no deeper than the limit, counting brackets outside strings. Every JSON
// text the host parses is checked first: copying, comparing or writing out a deeper value would
// recurse past the end of the stack.
bool nesting_within_limit(std::string_view text);
bool nesting_within(std::string_view text, std::size_t most);

// Parses JSON text; nothing on failure, with the parser's description (or the nesting limit) in
// `cause`.
std::optional<Json> parse_json(std::string_view text, std::string& cause);

} // namespace dorven::lan

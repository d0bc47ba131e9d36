/*
 * Scans, parses, reads and writes JSON so that callers get a plain fallback (an empty object, an
 * empty text, a null pointer or nothing) where the input is malformed or a member has the wrong
 * type. Parsing goes through one bracket scan first, and the text reaches the parser only when its
 * nesting is within the chosen limit. The typed readers all rest on the same member lookup, which
 * also copes with values that are not objects.
 */
#include "lan/json_values.hpp"

#include "lan/limits.hpp"

#include <memory>

namespace dorven::lan {

bool nesting_within_limit(std::string_view text) {
    return nesting_within(text, limits::max_json_depth);
}

// One pass with no recursion and no allocation, so the check itself cannot exhaust the stack. With
// `most` = 2, `[[1]]` passes and `[[[` fails at its third bracket.
bool nesting_within(std::string_view text, std::size_t most) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char const c : text) {
        if (in_string) {
            // An escape covers exactly one character: in `"a\"["` the inner quote does not end the
            // string, so the bracket after it is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket at depth 0 is ignored, otherwise the unsigned depth would wrap.
            // Unbalanced or mismatched text is left for the parser to reject.
            --depth;
        }
    }
    return true;
}

std::string compact(Json const& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// A type of its own, so that `compact_while` catches only its own stop and lets other exceptions,
// such as a failed allocation, through.
struct WritingStopped {};

// Receives the serializer's output in chunks of a few hundred bytes and gives up between two.
class TextWhile final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    TextWhile(std::string& text, std::atomic<bool> const& keep_going)
        : m_text(text), m_keep_going(keep_going) {}
    // Single characters skip the flag; it is read only when a run of characters arrives.
    void write_character(char c) override { m_text.push_back(c); }
    void write_characters(char const* characters, std::size_t length) override {
        // Thrown through the serializer, which holds nothing, and caught by `compact_while`.
        if (!m_keep_going.load(std::memory_order_relaxed))
            throw WritingStopped{};
        m_text.append(characters, length);
    }

private:
    std::string& m_text;
    std::atomic<bool> const& m_keep_going;
};

} // namespace

std::optional<std::string> compact_while(Json const& value, std::atomic<bool> const& keep_going) {
    std::string text;
    try {
        nlohmann::detail::serializer<Json> writer{std::make_shared<TextWhile>(text, keep_going),
                                                  ' ', Json::error_handler_t::replace};
        writer.dump(value, false, false, 0);
    } catch (WritingStopped const&) {
        // The part already written is dropped: a caller gets the whole text or nothing.
        return std::nullopt;
    }
    return text;
}

Json const* member(Json const& object, std::string_view name) {
    if (!object.is_object())
        return nullptr;
    auto const found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::string text_member(Json const& object, std::string_view name) {
    Json const* value = member(object, name);
    return (value != nullptr && value->is_string()) ? value->get<std::string>() : std::string{};
}

bool text_member_equals(Json const& object, std::string_view name, std::string_view value) {
    Json const* found = member(object, name);
    // Compares through a reference, without copying the stored text.
    return found != nullptr && found->is_string() && found->get_ref<std::string const&>() == value;
}

void remove_records_with_id(Json& records, std::string_view id) {
    if (!records.is_array())
        return;
    Json kept = Json::array();
    for (Json& element : records) {
        // Elements without a text `id` are kept, and the order of those kept does not change.
        if (!text_member_equals(element, "id", id))
            kept.push_back(std::move(element));
    }
    records = std::move(kept);
}

bool true_member(Json const& object, std::string_view name) {
    Json const* value = member(object, name);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::optional<std::uint64_t> non_negative_integer(Json const& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    // A value built in code from a signed integer is stored as signed even when positive, so both
    // forms are tested. 5.0 is a float and gives nothing.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

std::optional<std::uint64_t> non_negative_integer_member(Json const& object,
                                                         std::string_view name) {
    Json const* value = member(object, name);
    return value == nullptr ? std::nullopt : non_negative_integer(*value);
}

namespace {

Json parse_object_within(std::string_view body, std::size_t most) {
    if (!nesting_within(body, most))
        return Json::object();
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends as the empty one.
    Json parsed = Json::parse(body, nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

} // namespace

Json parse_body_object(std::string_view body) {
    return parse_object_within(body, limits::max_json_depth);
}

Json parse_request_object(std::string_view body) {
    return parse_object_within(body, limits::max_request_json_depth);
}

std::optional<Json> parse_json(std::string_view text, std::string& cause) {
    if (!nesting_within_limit(text)) {
        cause = "imbrication de plus de " + std::to_string(limits::max_json_depth) + " niveaux";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (Json::exception const& error) {
        cause = error.what();
        return std::nullopt;
    }
}

} // namespace dorven::lan

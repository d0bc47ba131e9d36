/*
 * Compares the tags of an If-None-Match header with an ETag, one list item at a time.
 */
#include "lan/snapshot_answer.hpp"

#include <string_view>

namespace dorven::lan {

bool if_none_match_matches(std::string_view header, std::string_view etag) {
    auto const opaque = [](std::string_view tag) {
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        return tag;
    };
    while (!header.empty()) {
        std::size_t const comma = header.find(',');
        // Without a comma the item is the whole rest. For the list "a", W/"b" and the tag "b", the
        // first item differs; the second loses its space and W/ and matches.
        std::string_view item = header.substr(0, comma);
        header.remove_prefix(comma == std::string_view::npos ? header.size() : comma + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (item == "*" || (!item.empty() && opaque(item) == opaque(etag)))
            return true;
    }
    return false;
}

} // namespace dorven::lan

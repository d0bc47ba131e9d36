#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers of the LAN server. Every text that leaves the server is valid UTF-8.
namespace dorven::lan {

// The bytes read as UTF-8, each invalid sequence replaced by U+FFFD (one per maximal invalid
// subpart, as the WHATWG decoder does).
std::string sanitize_utf8(std::string_view bytes);

// Without leading and trailing ASCII white space.
std::string_view trim(std::string_view text);

// Lower case for identifier matching: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic
// capitals map to their small letters; everything else is kept. The text is sanitised first.
std::string to_lower(std::string_view text);

// The first `count` code points of a valid UTF-8 text.
std::string first_code_points(std::string_view text, std::size_t count);

// Request path decoding: "+" becomes a space, "%" and two hexadecimal digits become that byte, any
// other "%" stays. The result is sanitised UTF-8.
std::string percent_decode(std::string_view text);

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix);
bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix);
std::string ascii_lower(std::string_view text);

} // namespace dorven::lan

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers shared by the command layer and the LAN server. Every text they answer is valid
// UTF-8.
namespace dorven {

// Makes `bytes` valid UTF-8: each ill-formed sequence becomes one U+FFFD, following the "maximal
// subpart" practice of the Unicode standard (chapter 3, U+FFFD substitution) that browsers and the
// WHATWG decoder also use.
std::string utf8_lossy(std::string_view bytes);

// What a "+" means in percent-encoded text: itself in a path (RFC 3986), a space in a request path
// or form data as the collaborators' browsers send them.
enum class PlusSign { kept, space };

// Decodes "%XX" escapes (RFC 3986, section 2.1). A "%" that is not followed by two hexadecimal
// digits is kept as it is, and decoded bytes that are not valid UTF-8 are replaced rather than
// rejected.
std::string percent_decode_lossy(std::string_view text, PlusSign plus);

// Without leading and trailing ASCII white space.
std::string_view trim(std::string_view text);

// Lower case for identifier matching: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic
// capitals map to their small letters; everything else is kept. The text is made valid first.
std::string to_lower(std::string_view text);

// The first `count` code points of a valid UTF-8 text.
std::string first_code_points(std::string_view text, std::size_t count);

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix);
bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix);
std::string ascii_lower(std::string_view text);

} // namespace dorven

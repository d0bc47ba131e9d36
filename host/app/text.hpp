#pragma once

#include <string>
#include <string_view>

namespace dorven::app {

// Makes `bytes` valid UTF-8: each ill-formed sequence becomes one U+FFFD, following the "maximal
// subpart" practice of the Unicode standard (chapter 3, U+FFFD substitution) that browsers also
// use.
std::string utf8_lossy(std::string_view bytes);

// Decodes "%XX" escapes (RFC 3986, section 2.1). A "%" that is not followed by two hexadecimal
// digits is kept as it is, and decoded bytes that are not valid UTF-8 are replaced rather than
// rejected.
std::string percent_decode_lossy(std::string_view text);

} // namespace dorven::app

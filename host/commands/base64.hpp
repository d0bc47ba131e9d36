#pragma once

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace dorven::commands {

inline constexpr std::string_view invalid_base64_message = "Caractère base64 invalide";

// Decodes standard Base64 (RFC 4648, section 4) as the page produces it, leniently: white space
// anywhere is skipped, decoding stops at the first "=", padding is optional, a lone final character
// yields nothing and unused low bits are not checked. Any character outside the standard alphabet
// (including the URL-safe "-" and "_") fails with "Caractère base64 invalide".
Result<std::string> decode_base64(std::string_view text);

} // namespace dorven::commands

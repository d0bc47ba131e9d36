#pragma once

#include <string>
#include <string_view>

namespace dorven::commands {

inline constexpr std::string_view default_folder_name = "DORVEN";
inline constexpr std::string_view default_file_name = "document-dorven.pdf";

// Makes a name the page sent safe to use as one path component: every character other than an ASCII
// letter or digit, a space, "_", "-" or "." becomes one "_" (a multi-byte character too); white
// space is trimmed, then every leading and trailing "."; an empty result, or one that still
// contains "..", is replaced by `fallback`. No separator can survive, so the name never leaves its
// folder.
std::string sanitize_file_name(std::string_view name, std::string_view fallback);

} // namespace dorven::commands

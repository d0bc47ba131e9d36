#include "commands/file_names.hpp"

namespace dorven::commands {

namespace {

bool is_kept(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

// A UTF-8 continuation byte belongs to the character before it.
bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void trim(std::string& name, std::string_view characters) {
    auto const first = name.find_first_not_of(characters);
    if (first == std::string::npos) {
        name.clear();
        return;
    }
    name.erase(name.find_last_not_of(characters) + 1);
    name.erase(0, first);
}

} // namespace

std::string sanitize_file_name(std::string_view name, std::string_view fallback) {
    std::string sanitized;
    sanitized.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (is_kept(name[i])) {
            sanitized.push_back(name[i]);
            continue;
        }
        sanitized.push_back('_');
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            while (i + 1 < name.size() && is_continuation(name[i + 1]))
                ++i;
    }
    // Tabs and other spacing characters are already "_" here: only the space is left to trim.
    trim(sanitized, " ");
    trim(sanitized, ".");
    if (sanitized.empty() || sanitized.find("..") != std::string::npos)
        return std::string{fallback};
    return sanitized;
}

} // namespace dorven::commands

/*
 * Compares an address, case included, with whole addresses and then with prefixes, and refuses
 * whatever matches neither list.
 */
#include "shell/navigation_policy.hpp"

#include <array>

namespace dorven::shell {

bool navigation_allowed(std::string_view uri) {
    static constexpr std::array<std::string_view, 3> exact{"about:blank", "about:srcdoc",
                                                           "dorven://localhost"};
    // The slash ends the host name; without it a host such as "localhost2" would match too.
    static constexpr std::array<std::string_view, 4> prefixes{
        "dorven://localhost/", "blob:dorven://localhost/", "data:", "about:blank#"};
    for (auto const allowed : exact)
        if (uri == allowed)
            return true;
    for (auto const prefix : prefixes)
        if (uri.starts_with(prefix))
            return true;
    return false;
}

} // namespace dorven::shell

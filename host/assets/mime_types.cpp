/*
 * Chooses a MIME type by comparing the end of the key with a fixed list of extensions, with a
 * generic binary type when none fits.
 */
#include "assets/embedded_assets.hpp"

#include <array>
#include <utility>

namespace dorven::assets {

std::string_view mime_type_for(std::string_view key) {
    // The size must equal the number of rows: a spare slot would hold an empty extension, which
    // matches any key and would return an empty type.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".ico", "image/x-icon"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
    }};
    // The comparison is case-sensitive, so "logo.PNG" gets the generic type.
    for (auto const& [extension, type] : types)
        if (key.ends_with(extension))
            return type;
    return "application/octet-stream";
}

} // namespace dorven::assets

#pragma once

#include "assets/embedded_assets.hpp"
#include "core/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dorven::assets {

// The answer to one request of the application scheme.
struct ServedAsset {
    std::string key;  // the table key finally served ("index.html" for client-side routes)
    std::string body; // decompressed bytes
    std::string_view mime_type;
    std::optional<std::string_view> content_security_policy; // HTML documents only
};

// The table key that answers a request path: the path itself, then with ".html", then with
// "/index.html", then the entry document, so that client-side routes load the page. Nothing only
// when even the entry document is missing.
std::optional<std::string> resolve_asset_key(AssetTable const& assets, std::string_view path);

// Resolves and reads the asset for a request path. Fails with a not-found text when the entry
// document itself is missing.
Result<ServedAsset> serve_asset(AssetTable const& assets, std::string_view path);

} // namespace dorven::assets

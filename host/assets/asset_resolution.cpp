/*
 * Turns a request path into a table key, then into a body with its MIME type and policy. Those two
 * follow the key that was found, not the path requested, so a client-side route answered by the
 * entry document is served as HTML with the policy.
 */
#include "assets/asset_resolution.hpp"

#include "assets/host_policy.hpp"
#include "core/text.hpp"

namespace dorven::assets {

namespace {
constexpr std::string_view entry_document = "index.html";
}

std::optional<std::string> resolve_asset_key(AssetTable const& assets, std::string_view path) {
    // "/aide/" loses its last slash and tries "aide", "aide.html" and "aide/index.html"; "/"
    // becomes empty and takes the entry document.
    if (path.ends_with('/'))
        path.remove_suffix(1);
    std::string key = percent_decode_lossy(path, PlusSign::kept);
    if (key.empty())
        key = entry_document;
    else if (key.starts_with('/'))
        key.erase(0, 1);

    for (std::string candidate : {key, key + ".html", key + "/index.html"})
        if (assets.contains(candidate))
            return candidate;
    if (assets.contains(entry_document))
        return std::string{entry_document};
    return std::nullopt;
}

Result<ServedAsset> serve_asset(AssetTable const& assets, std::string_view path) {
    auto key = resolve_asset_key(assets, path);
    // A key that resolves can still give no body when its data does not decompress; that ends in
    // the same failure.
    auto body = key ? assets.read(*key) : std::nullopt;
    if (!body)
        return Failure{"Ressource introuvable : " + utf8_lossy(path)};
    ServedAsset served{
        .key = *key,
        .body = std::move(*body),
        .mime_type = mime_type_for(*key),
        .content_security_policy = std::nullopt,
    };
    if (served.key.ends_with(".html"))
        served.content_security_policy = host_content_security_policy;
    return served;
}

} // namespace dorven::assets

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dorven::assets {

// One file of the built page, compressed with Brotli at build time. `key` is the request path
// without its leading slash ("index.html", "assets/index-abc.js", "icones/aide.svg").
struct EmbeddedAsset {
    std::string_view key;
    std::span<unsigned char const> brotli;
};

// The table compiled into the executable by the asset generator.
std::span<EmbeddedAsset const> embedded_asset_table();

class AssetTable {
public:
    explicit AssetTable(std::span<EmbeddedAsset const> assets);

    bool contains(std::string_view key) const;
    // The decompressed bytes of one asset, or nothing when the key is unknown.
    std::optional<std::string> read(std::string_view key) const;

private:
    std::span<EmbeddedAsset const> m_assets;
};

// The standard MIME type of a file by its extension ("text/html; charset=utf-8", "image/svg+xml",
// ...).
std::string_view mime_type_for(std::string_view key);

} // namespace dorven::assets

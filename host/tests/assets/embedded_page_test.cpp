/*
 * Runs the asset lookup on the table built into the executable, so it fails when the built page
 * lacks a file the program counts on. Paths go through serve_asset as a request would, while
 * single files are read straight from the table to compare their bytes.
 */
#include "assets/asset_resolution.hpp"

#include <gtest/gtest.h>

namespace dorven::assets {
namespace {

// The table the build generated from dist/: what the executable actually serves.
AssetTable const embedded{embedded_asset_table()};

TEST(EmbeddedPage, ServesTheEntryDocumentForTheRootAndUnknownRoutes) {
    auto const root = serve_asset(embedded, "/");
    ASSERT_TRUE(root.ok()) << root.error();
    EXPECT_EQ(root.value().key, "index.html");
    // The element the page's script mounts into; finding it shows that the body was decompressed
    // to real HTML.
    EXPECT_NE(root.value().body.find("<div id=\"root\"></div>"), std::string::npos);
    for (char const* path : {"", "/releves/12", "/icones/aide"}) {
        auto const served = serve_asset(embedded, path);
        ASSERT_TRUE(served.ok()) << path;
        EXPECT_EQ(served.value().body, root.value().body) << path;
    }
}

TEST(EmbeddedPage, SiteIconHasTheBytesOfTheHeaderLogo) {
    auto const favicon = embedded.read("favicon.svg");
    auto const logo = embedded.read("medias/logos/logo-preparation-bac-hdr.svg");
    // Both must be present before they are dereferenced below.
    ASSERT_TRUE(favicon && logo);
    EXPECT_EQ(*favicon, *logo);
    auto const served = serve_asset(embedded, "/favicon.svg");
    ASSERT_TRUE(served.ok());
    EXPECT_EQ(served.value().body, *logo);
    EXPECT_EQ(served.value().content_security_policy, std::nullopt);
}

TEST(EmbeddedPage, HoldsTheIconsAndTheWindowLogo) {
    EXPECT_TRUE(embedded.contains("icones/aide.svg"));
    auto const png = embedded.read("medias/logos/logo-preparation-bac-256.png");
    ASSERT_TRUE(png);
    // These eight bytes are the PNG signature, so a file of another format under this name fails.
    EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
}

} // namespace
} // namespace dorven::assets

/*
 * Checks how a request path becomes an asset key, and what is then served for that key. Most tests
 * share one read-only table, while the missing entry document needs a table of its own. The
 * expected answers cover the key, the body, the MIME type and the security policy, the last being
 * present on HTML answers alone.
 */
#include "assets/asset_resolution.hpp"
#include "assets/host_policy.hpp"

#include "asset_fixture.hpp"

#include <gtest/gtest.h>

namespace dorven::assets {
namespace {

// The keys are chosen to tell the lookups apart: "aide.html" answers a path without its extension,
// "guide/index.html" answers a folder, and two names need percent-decoding to be found.
test_support::AssetFixture const page{
    {"index.html", "<!doctype html><title>entrée</title>"},
    {"assets/index-abc.js", "console.log(1)"},
    {"icones/aide.svg", "<svg>aide</svg>"},
    {"aide.html", "<p>aide</p>"},
    {"guide/index.html", "<p>guide</p>"},
    {"fichiers/rapport final.svg", "<svg>espace</svg>"},
    {"fichiers/élève.svg", "<svg>accent</svg>"},
};

TEST(AssetResolution, AnswersTheFirstMatchingKeyOrTheEntryDocument) {
    struct Case {
        char const* path;
        char const* key;
    };
    // "/aide" finds "aide.html" and "/guide" finds "guide/index.html", but "/icones/aide" has
    // neither "icones/aide.html" nor "icones/aide/index.html" in the table and so gets the entry
    // document. "%C3%A9" holds the two UTF-8 bytes of "é" and matches its key, whereas a lone
    // "%E9" is not valid UTF-8 and matches none.
    Case const cases[] = {
        {"/", "index.html"},
        {"", "index.html"},
        {"/index.html", "index.html"},
        {"/assets/index-abc.js", "assets/index-abc.js"},
        {"/icones/aide.svg", "icones/aide.svg"},
        {"/icones/aide.svg/", "icones/aide.svg"},
        // A client-side route, or a name without its extension, loads the page.
        {"/releves/12", "index.html"},
        {"/icones/aide", "index.html"},
        {"/icones/", "index.html"},
        {"/aide", "aide.html"},
        {"/guide", "guide/index.html"},
        {"/guide/", "guide/index.html"},
        {"/fichiers/rapport%20final.svg", "fichiers/rapport final.svg"},
        {"/fichiers/%C3%A9l%C3%A8ve.svg", "fichiers/élève.svg"},
        // Invalid escapes are kept or replaced, never an error.
        {"/fichiers/%E9l%E8ve.svg", "index.html"},
        {"/%zz", "index.html"},
        {"/%", "index.html"},
    };
    for (auto const& [path, key] : cases)
        EXPECT_EQ(resolve_asset_key(page.table(), path), std::optional<std::string>{key}) << path;
}

TEST(AssetResolution, OnlyAMissingEntryDocumentIsNotFound) {
    // With no "index.html" there is nothing to fall back on: an exact key still resolves, but a
    // client-side route has no answer.
    test_support::AssetFixture const without_entry{{"icones/aide.svg", "<svg/>"}};
    EXPECT_EQ(resolve_asset_key(without_entry.table(), "/icones/aide.svg"),
              std::optional<std::string>{"icones/aide.svg"});
    EXPECT_EQ(resolve_asset_key(without_entry.table(), "/releves/12"), std::nullopt);
    // The error text quotes the path that was asked for, here "/".
    auto const served = serve_asset(without_entry.table(), "/");
    ASSERT_FALSE(served.ok());
    EXPECT_EQ(served.error(), "Ressource introuvable : /");
}

TEST(AssetResolution, OnlyHtmlAnswersCarryTheHostPolicy) {
    // This path names no asset, so the entry document is served. The type and the policy follow
    // the document found, not the path requested.
    auto const html = serve_asset(page.table(), "/releves/12");
    ASSERT_TRUE(html.ok());
    EXPECT_EQ(html.value().body, "<!doctype html><title>entrée</title>");
    EXPECT_EQ(html.value().mime_type, "text/html; charset=utf-8");
    EXPECT_EQ(html.value().content_security_policy, host_content_security_policy);

    auto const script = serve_asset(page.table(), "/assets/index-abc.js");
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.value().mime_type, "text/javascript; charset=utf-8");
    EXPECT_EQ(script.value().content_security_policy, std::nullopt);

    auto const icon = serve_asset(page.table(), "/icones/aide.svg");
    ASSERT_TRUE(icon.ok());
    EXPECT_EQ(icon.value().body, "<svg>aide</svg>");
    EXPECT_EQ(icon.value().mime_type, "image/svg+xml");
    EXPECT_EQ(icon.value().content_security_policy, std::nullopt);
}

TEST(AssetResolution, HostPolicyAllowsNoExternalOrigin) {
    // The whole text is compared, so a change to the policy has to be made here as well.
    // Connections stay within the page itself, its own scheme and the local machine on any port.
    EXPECT_EQ(host_content_security_policy,
              "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; "
              "img-src 'self' data: blob:; font-src 'self' data:; "
              "connect-src 'self' dorven://localhost http://127.0.0.1:* http://localhost:*");
}

TEST(MimeTypes, NameTheStandardTypeOfEachFileKind) {
    EXPECT_EQ(mime_type_for("index.html"), "text/html; charset=utf-8");
    EXPECT_EQ(mime_type_for("assets/index-abc.css"), "text/css; charset=utf-8");
    EXPECT_EQ(mime_type_for("medias/logos/logo-preparation-bac-256.png"), "image/png");
    // A name without an extension gets the generic binary type. Only the name is passed, so these
    // files need not be in the table.
    EXPECT_EQ(mime_type_for("sans-extension"), "application/octet-stream");
}

} // namespace
} // namespace dorven::assets

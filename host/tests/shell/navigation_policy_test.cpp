/*
 * Runs a table of URIs through navigation_allowed and compares each verdict with the expected one.
 */
#include "shell/navigation_policy.hpp"

#include <gtest/gtest.h>

namespace dorven::shell {
namespace {

TEST(NavigationPolicy, AllowsOnlyTheApplicationAndThePageOwnFrames) {
    struct Case {
        char const* uri;
        bool allowed;
    };
    Case const cases[] = {
        {"dorven://localhost/index.html", true},
        {"dorven://localhost/releves/12?x=1#y", true},
        {"dorven://localhost", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"blob:dorven://localhost/5f0c2a1e-0000-4000-8000-000000000000", true},
        {"data:text/html,<p>apercu</p>", true},
        {"dorven://localhost.example.org/", false},
        {"dorven://autre/index.html", false},
        {"dorven://localhost@example.org/", false},
        {"blob:https://example.org/5f0c", false},
        {"https://wa.me/22890000000", false},
        {"http://127.0.0.1:47820/", false},
        {"file:///etc/passwd", false},
        {"about:config", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // EXPECT_EQ does not stop at a mismatch, so later rows still run, and the streamed URI tells
    // which row failed.
    for (auto const& [uri, allowed] : cases)
        EXPECT_EQ(navigation_allowed(uri), allowed) << uri;
}

} // namespace
} // namespace dorven::shell

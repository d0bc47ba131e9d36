#pragma once

#include <string_view>

namespace dorven::assets {

// The application's origin. WebKit derives the storage folder of the page's IndexedDB and local
// storage from it: changing the scheme or the host after a release would leave users with empty
// storage.
inline constexpr std::string_view application_scheme = "dorven";
inline constexpr std::string_view application_origin = "dorven://localhost";
inline constexpr std::string_view entry_document_address = "dorven://localhost/index.html";

// Attached as a header to every HTML document served from the embedded assets. The page's own meta
// policy applies as well; a load must satisfy both. No external origin may be reached.
inline constexpr std::string_view host_content_security_policy =
    "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "connect-src 'self' dorven://localhost http://127.0.0.1:* http://localhost:*";

} // namespace dorven::assets

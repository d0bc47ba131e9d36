#pragma once

#include "assets/embedded_assets.hpp"

#include <webkit2/webkit2.h>

namespace dorven::shell {

// Serves the embedded page on the application scheme, registered as secure so that the page is a
// secure context (Web Crypto needs one). `table` must outlive the context.
void register_application_scheme(WebKitWebContext* context, assets::AssetTable const& table);

} // namespace dorven::shell

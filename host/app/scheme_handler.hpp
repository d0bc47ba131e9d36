#pragma once

#include "app/embedded_assets.hpp"

#include <webkit2/webkit2.h>

namespace dorven::app {

// Serves the embedded page on the application scheme, registered as secure so that the page is a
// secure context (Web Crypto needs one). `assets` must outlive the context.
void register_application_scheme(WebKitWebContext* context, AssetTable const& assets);

} // namespace dorven::app

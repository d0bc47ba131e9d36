#pragma once

#include <string_view>

namespace dorven::shell {

// Whether the web view may load `uri` in the window or in one of the page's frames. Only the
// application's own documents and the empty, inline and blob documents the page creates for its
// frames (the print frame, the PDF viewer) are allowed: any frame can reach the command bridge, so
// foreign content must never load.
bool navigation_allowed(std::string_view uri);

} // namespace dorven::shell

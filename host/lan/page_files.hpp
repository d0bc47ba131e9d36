#pragma once

#include "lan/response.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dorven::assets {
class AssetTable;
}

// Serving the page to collaborators' browsers: the embedded files first, the built page folder next
// to the working folder as a fall-back, and the entry document marked for collaborator mode.
namespace dorven::lan {

struct PageSource {
    assets::AssetTable const* assets = nullptr;
    std::string dist_folder = "../dist";
};

inline constexpr std::string_view collaborator_marker =
    R"(<meta name="dorven-wifi-host" content="1" />)";

// The content type of a file of the fall-back folder, by the end of its path.
std::string_view content_type_for_path(std::string_view path);

// The entry document with the collaborator-mode marker before every "</head>" (or in front).
std::string mark_for_collaborator(std::string_view html);

// GET or HEAD of a path that is not an API route.
HttpResponse serve_page_file(std::string_view path, PageSource const& source);

} // namespace dorven::lan

#pragma once

#include "lan/response.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace dorven::assets {
class AssetTable;
}

// Serving the page to collaborators' browsers: the embedded files first, the built page folder next
// to the working folder as a fall-back, and the entry document marked for collaborator mode.
namespace dorven::lan {

// An embedded file as the server sends it: decoded once, its bytes (and their gzip copy) shared by
// every connection, so that many phones loading the page cost one copy and no decoding each.
struct PageFile {
    std::string content_type;
    std::shared_ptr<SharedAnswer const> answer;
};

// The embedded files asked for so far; at most the embedded page's own size. The fall-back folder
// is read per request instead, as it may change while the server runs.
class PageFileCache {
public:
    std::optional<PageFile> find_or_make(std::string_view key,
                                         std::function<std::optional<PageFile>()> const& make);

private:
    std::mutex m_mutex;
    std::map<std::string, PageFile, std::less<>> m_files;
};

struct PageSource {
    assets::AssetTable const* assets = nullptr;
    std::string dist_folder = "../dist";
    std::shared_ptr<PageFileCache> cache = std::make_shared<PageFileCache>();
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

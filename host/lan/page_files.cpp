/*
 * Answers page requests from the embedded assets first, then from the dist folder. serve_page_file
 * sends page routes and paths without a file extension to the entry document, which is marked for
 * collaborators, and other paths to a file lookup. Embedded files, and the marked document made
 * from one, become shared answers that PageFileCache can keep between requests; folder files are
 * read again each time.
 */
#include "lan/page_files.hpp"

#include "assets/embedded_assets.hpp"
#include "core/text.hpp"
#include "platform/atomic_file.hpp"

#include <array>
#include <utility>

namespace dorven::lan {

namespace {

// A file read from the folder, owned by a single response, which takes its bytes by move.
struct FileAnswer {
    std::string content_type;
    std::string bytes;
};

// Types worth compressing: text. Fonts and images are compressed already.
bool compressible_type(std::string_view type) {
    // Prefixes are compared because the types may carry a suffix such as "; charset=utf-8".
    return type.starts_with("text/") || type.starts_with("application/javascript") ||
           type.starts_with("application/json") || type.starts_with("image/svg+xml");
}

// The response shares the answer's body instead of copying it, so a cached file serves many
// requests from one buffer.
HttpResponse shared_file_response(PageFile const& file) {
    HttpResponse response;
    response.content_type = file.content_type;
    response.shared_body = file.answer->body();
    if (compressible_type(file.content_type)) {
        response.compressible = file.answer;
        response.vary_encoding = true;
    }
    return response;
}

std::string_view relative(std::string_view path) {
    while (path.starts_with('/'))
        path.remove_prefix(1);
    return path;
}

// Only paths inside the page: no ".." (and no NUL, which would cut the file name short), so neither
// the embedded table nor the fall-back folder can be left.
bool inside_page(std::string_view path) {
    // The test is broader than parent folders: a name such as "a..b.js" is turned down too.
    return path.find("..") == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

std::optional<PageFile> embedded_file(std::string_view path, PageSource const& source) {
    if (source.assets == nullptr || !inside_page(path))
        return std::nullopt;
    auto make = [&]() -> std::optional<PageFile> {
        auto bytes = source.assets->read(path);
        if (!bytes)
            return std::nullopt;
        return PageFile{std::string{assets::mime_type_for(path)},
                        std::make_shared<SharedAnswer const>(std::move(*bytes), "")};
    };
    // Without a cache, each call reads the asset again.
    return source.cache ? source.cache->find_or_make(path, make) : make();
}

std::optional<FileAnswer> folder_file(std::string_view path, PageSource const& source) {
    if (path.empty() || !inside_page(path))
        return std::nullopt;
    auto bytes = platform::read_whole_file(source.dist_folder + "/" + std::string{path});
    if (!bytes)
        return std::nullopt;
    return FileAnswer{std::string{content_type_for_path(path)}, std::move(*bytes)};
}

// The entry document as collaborators get it: marked once, under a key no request path can have.
constexpr std::string_view marked_document_key{"\0index", 6};

HttpResponse page_document(PageSource const& source) {
    auto make_marked = [&]() -> std::optional<PageFile> {
        // With a cache, this call enters find_or_make a second time, from within make_marked. It
        // works because find_or_make releases its mutex before calling `make`; holding it there
        // would deadlock.
        auto const embedded = embedded_file("index.html", source);
        if (!embedded)
            return std::nullopt;
        return PageFile{std::string{html_type},
                        std::make_shared<SharedAnswer const>(
                            mark_for_collaborator(utf8_lossy(*embedded->answer->body())), "")};
    };
    auto const marked =
        source.cache ? source.cache->find_or_make(marked_document_key, make_marked) : make_marked();
    if (marked)
        return shared_file_response(*marked);
    // Reached when no embedded index.html could be read. The folder's copy is read and marked on
    // each request, so an edited file shows at the next load.
    auto const file = folder_file("index.html", source);
    if (!file)
        return text_response(404, plain_type, "index.html introuvable");
    return text_response(200, html_type, mark_for_collaborator(utf8_lossy(file->bytes)));
}

// The trailing slash in the prefix keeps a name like "/rejoindre-equipe.js" out, while
// "/rejoindre-equipe/a.js" still gets the document despite its dot.
bool is_page_route(std::string_view path) {
    return path == "/" || path == "/rejoindre-equipe" || path.starts_with("/rejoindre-equipe/");
}

} // namespace

// Not `assets::mime_type_for`: the LAN service fixes its own types for files read from "../dist".
std::string_view content_type_for_path(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "application/javascript; charset=utf-8"},
        {".mjs", "application/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".json", "application/json; charset=utf-8"},
        {".woff2", "font/woff2"},
        {".ico", "image/x-icon"},
    }};
    // Each suffix has its only dot in front, so none can end with another (".mjs" does not match
    // ".js") and the order of the list does not matter.
    for (auto const& [suffix, type] : types) {
        if (ends_with_ignoring_ascii_case(path, suffix))
            return type;
    }
    return "application/octet-stream";
}

// The marker goes in front of each "</head>", matched in lower case only, or at the very start
// when there is none. For example "a</head>b" becomes "a", the marker, "</head>b".
std::string mark_for_collaborator(std::string_view html) {
    constexpr std::string_view head_end = "</head>";
    if (html.find(head_end) == std::string_view::npos)
        return std::string{collaborator_marker} + std::string{html};
    std::string out;
    out.reserve(html.size() + collaborator_marker.size());
    while (true) {
        std::size_t const found = html.find(head_end);
        if (found == std::string_view::npos)
            break;
        out.append(html.substr(0, found));
        out.append(collaborator_marker);
        out.append(head_end);
        // Drops the part already copied, so the next search starts after this tag and the loop
        // ends.
        html.remove_prefix(found + head_end.size());
    }
    out.append(html);
    return out;
}

HttpResponse serve_page_file(std::string_view path, PageSource const& source) {
    if (is_page_route(path))
        return page_document(source);
    std::size_t const slash = path.rfind('/');
    std::string_view const last_segment =
        slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last segment counts: "/planning" and "/v1.2/planning" give the document,
    // "/js/app.js" a file lookup.
    if (last_segment.find('.') == std::string_view::npos)
        return page_document(source);
    std::string_view const wanted = relative(path);
    if (auto embedded = embedded_file(wanted, source))
        return shared_file_response(*embedded);
    auto file = folder_file(wanted, source);
    // A missing file gets a 404 rather than the document, so a script request is never answered
    // with HTML.
    if (!file)
        return text_response(404, plain_type, "Not Found");
    return text_response(200, file->content_type, std::move(file->bytes));
}

// Returns the entry kept under `key`, or calls `make` and stores its result. A failed `make` is
// not remembered: the next request tries again, and unknown paths do not grow the map.
std::optional<PageFile>
PageFileCache::find_or_make(std::string_view key,
                            std::function<std::optional<PageFile>()> const& make) {
    {
        std::lock_guard const lock{m_mutex};
        if (auto found = m_files.find(key); found != m_files.end())
            return found->second;
    }
    // Decoded outside the lock: two first requests may both decode, and the first stored wins.
    auto made = make();
    if (!made)
        return std::nullopt;
    std::lock_guard const lock{m_mutex};
    // try_emplace leaves an entry stored meanwhile in place, so a caller that lost the race drops
    // its own copy and returns the shared one.
    return m_files.try_emplace(std::string{key}, std::move(*made)).first->second;
}

} // namespace dorven::lan

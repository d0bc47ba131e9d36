#include "lan/snapshot_answer.hpp"

#include <zlib.h>

#include <string_view>

namespace dorven::lan {

SnapshotAnswer::SnapshotAnswer(std::string body, std::string etag)
    : m_body(std::make_shared<std::string const>(std::move(body))), m_etag(std::move(etag)) {}

std::shared_ptr<std::string const> SnapshotAnswer::gzip() const {
    std::call_once(m_compressed, [this] {
        if (auto compressed = gzip_bytes(*m_body))
            m_gzip = std::make_shared<std::string const>(std::move(*compressed));
    });
    return m_gzip;
}

std::optional<std::string> gzip_bytes(std::string const& bytes) {
    z_stream stream{};
    // 15 window bits + 16: a gzip header and trailer rather than zlib's.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return std::nullopt;
    std::string out;
    out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int const result = deflate(&stream, Z_FINISH);
    std::size_t const written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

bool if_none_match_matches(std::string_view header, std::string_view etag) {
    auto const opaque = [](std::string_view tag) {
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        return tag;
    };
    while (!header.empty()) {
        std::size_t const comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header.remove_prefix(comma == std::string_view::npos ? header.size() : comma + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (item == "*" || (!item.empty() && opaque(item) == opaque(etag)))
            return true;
    }
    return false;
}

} // namespace dorven::lan

/*
 * Holds an answer body and makes its gzip copy on first demand. Both are handed out as shared
 * pointers, so a connection can go on sending them after the SharedAnswer is gone.
 */
#include "lan/shared_answer.hpp"

#include <zlib.h>

namespace dorven::lan {

SharedAnswer::SharedAnswer(std::string body, std::string etag)
    : m_body(std::make_shared<std::string const>(std::move(body))), m_etag(std::move(etag)) {}

std::shared_ptr<std::string const> SharedAnswer::gzip() const {
    // Callers that arrive during the compression wait for it. A failed compression is not tried
    // again, and m_gzip stays null.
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
    // deflateBound gives the largest size the result can need, so a single deflate call with
    // Z_FINISH can complete; the text is cut to the written length afterwards.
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

} // namespace dorven::lan

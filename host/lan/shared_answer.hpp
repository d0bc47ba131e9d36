#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// An immutable answer body shared by every connection that sends it, with its ETag and a gzip copy
// made once: the collaborators' copy of the data (one per published revision and account) and the
// page's files. Memory follows the distinct answers, not the number of connections.
namespace dorven::lan {

class SharedAnswer {
public:
    SharedAnswer(std::string body, std::string etag);
    SharedAnswer(SharedAnswer const&) = delete;
    SharedAnswer& operator=(SharedAnswer const&) = delete;

    std::shared_ptr<std::string const> const& body() const { return m_body; }
    std::string const& etag() const { return m_etag; }
    // The gzip copy, compressed by the first caller (outside any lock) and shared after; nothing
    // when compression failed.
    std::shared_ptr<std::string const> gzip() const;

private:
    std::shared_ptr<std::string const> m_body;
    std::string m_etag;
    mutable std::once_flag m_compressed;
    mutable std::shared_ptr<std::string const> m_gzip;
};

// gzip (RFC 1952) of `bytes`; nothing on failure.
std::optional<std::string> gzip_bytes(std::string const& bytes);

} // namespace dorven::lan

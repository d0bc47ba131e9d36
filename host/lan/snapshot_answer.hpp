#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The collaborators' copy of the data as an immutable answer: built once per published revision
// and account, shared by every connection that sends it, with its ETag and a gzip copy made once.
// Memory follows the revisions in flight, not the number of connections.
namespace dorven::lan {

class SnapshotAnswer {
public:
    SnapshotAnswer(std::string body, std::string etag);
    SnapshotAnswer(SnapshotAnswer const&) = delete;
    SnapshotAnswer& operator=(SnapshotAnswer const&) = delete;

    std::shared_ptr<std::string const> const& body() const { return m_body; }
    std::string const& etag() const { return m_etag; }
    // The gzip copy, compressed by the first caller (outside the state's lock) and shared after;
    // nothing when compression failed.
    std::shared_ptr<std::string const> gzip() const;

private:
    std::shared_ptr<std::string const> m_body;
    std::string m_etag;
    mutable std::once_flag m_compressed;
    mutable std::shared_ptr<std::string const> m_gzip;
};

// The answers of the current revision, by account (the only part of the copy that differs between
// collaborators). Older answers live on only while a connection still sends them.
struct SnapshotAnswers {
    std::uint64_t generation = 0;
    std::uint64_t revision = 0;
    std::map<std::string, std::shared_ptr<SnapshotAnswer const>> by_prefix;
    // A random text fixed for the process, so that an ETag never names two different bodies,
    // even across restarts; and a counter for the answers made.
    std::string nonce;
    std::uint64_t made = 0;
};

// gzip (RFC 1952) of `bytes`; nothing on failure.
std::optional<std::string> gzip_bytes(std::string const& bytes);

// Whether an If-None-Match value names `etag` (a list, "*", or weak forms: RFC 9110, section
// 13.1.2, weak comparison).
bool if_none_match_matches(std::string_view header, std::string_view etag);

} // namespace dorven::lan

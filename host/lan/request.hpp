#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The HTTP/1.1 request reader (RFC 9112 message syntax, reduced to what the collaborators' browsers
// send): no chunked bodies; persistent connections, one request after the other.
namespace dorven::lan {

struct HttpRequest {
    std::string method; // case-sensitive: "GET", "HEAD", "POST", "OPTIONS", ...
    std::string path;   // the target before its first "?", percent-decoded
    std::string query;  // the target after its first "?", raw
    std::string bearer_token;
    std::string body;
    std::string peer; // the peer's IPv4 address, filled in by the server loop
    // The client asked for the connection to close after the answer ("Connection: close", or an
    // HTTP/1.0 request without "Connection: keep-alive").
    bool close_requested = false;
    // "If-None-Match", as sent (the snapshot's conditional read).
    std::string if_none_match;
    // "Accept-Encoding" allows gzip.
    bool accepts_gzip = false;
};

// The request line and the headers the server reads.
struct RequestHead {
    std::string method;
    std::string path;
    std::string query;
    std::string bearer_token;
    std::size_t content_length = 0;
    bool close_requested = false;
    std::string if_none_match;
    bool accepts_gzip = false;
    // Refused with 400 rather than guessed at: Transfer-Encoding, or Content-Length headers that
    // disagree (the body's end is ambiguous, RFC 9112 section 6.3); white space between a field
    // name and its colon (section 5.1); a folded header line (obs-fold, section 5.2).
    bool malformed = false;
};

// The head (the bytes before the empty line). Nothing when the request line has fewer than two
// words.
std::optional<RequestHead> parse_request_head(std::string_view head);

// A Content-Length value: decimal digits with an optional leading "+"; anything else, or a number
// beyond 64 bits, gives 0. The caller applies the body limit.
std::uint64_t parse_content_length(std::string_view value);

// Incremental reader fed with what the socket delivers, so that the reading rules can be tested and
// fuzzed without a socket.
class RequestReader {
public:
    // `refuse`: the head is readable but the request must be answered 400 (ambiguous length).
    enum class Step { read_more, complete, abandon, refuse };

    // Adds bytes that arrived.
    Step feed(std::string_view bytes);
    // The peer closed, a read failed or timed out: a partial head is abandoned, a partial body is
    // kept as it is.
    Step peer_stopped() const;
    // The request, once `complete` was answered. The bytes after it (the next request of a
    // persistent connection, sent early) stay in `leftover`.
    HttpRequest take_request();
    // Bytes received after the request taken, to feed to the next reader.
    std::string take_leftover();
    // Bytes held so far.
    std::size_t buffered_bytes() const { return m_buffer.size(); }

private:
    Step after_head();

    std::string m_buffer;
    std::string m_leftover;
    std::size_t m_head_end = std::string::npos; // index just after the empty line
    RequestHead m_head;
};

// Reads a whole request from bytes as if they arrived at once and the peer then stopped.
std::optional<HttpRequest> read_request(std::string_view bytes);

} // namespace dorven::lan

/*
 * Turns the bytes of a connection into an HttpRequest. RequestReader gathers them with `feed`
 * until the empty line arrives, has parse_request_head read the head once, then counts body bytes
 * against the declared length. `take_request` belongs after a `complete` step: it moves the parsed
 * head out and divides the rest of the buffer into body and leftover. The line and word splitters
 * return views, so the text given to them must outlive their results.
 */
#include "lan/request.hpp"

#include "core/text.hpp"
#include "lan/limits.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace dorven::lan {

namespace {

constexpr std::string_view head_terminator = "\r\n\r\n";

// Unlike std::isspace, this does not depend on the locale and accepts negative char values, which
// bytes above 0x7F can be.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A run of white space counts as one separator, so "GET  /a " gives two words and a blank line
// gives none.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t index = 0;
    while (index < line.size()) {
        while (index < line.size() && is_space(line[index]))
            ++index;
        std::size_t const start = index;
        while (index < line.size() && !is_space(line[index]))
            ++index;
        if (index > start)
            result.push_back(line.substr(start, index - start));
    }
    return result;
}

// Splits the head into lines ending with "\n", each without one "\r" before its end.
std::vector<std::string_view> lines(std::string_view head) {
    std::vector<std::string_view> result;
    while (!head.empty()) {
        std::size_t const end = head.find('\n');
        // Without a further "\n", `end` is npos and substr takes all that is left as the last
        // line.
        std::string_view line = head.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        result.push_back(line);
        if (end == std::string_view::npos)
            break;
        head.remove_prefix(end + 1);
    }
    return result;
}

// Only the two spellings browsers and scripts actually send are recognised; a later header
// replaces the token of an earlier one.
std::optional<std::string> bearer_from(std::string_view value) {
    // "Bearer " is seven characters long. A trimmed "Bearer" without a token has six and gives
    // nothing, which leaves the token of an earlier header in place.
    if (value.size() < 7 || !(value.starts_with("Bearer ") || value.starts_with("bearer ")))
        return std::nullopt;
    return std::string{trim(value.substr(7))};
}

// Whether an Accept-Encoding value lists `coding` without "q=0" (RFC 9110, section 12.5.3).
bool accepts_coding(std::string_view value, std::string_view coding) {
    // Each turn takes one item off the front, and the first item naming `coding` decides. With
    // "br, gzip;q=0.5", "br" is skipped, then the "5" in the weight of "gzip" makes it accepted.
    // The comparison is case-sensitive, so the caller lowers the value first.
    while (!value.empty()) {
        std::size_t const comma = value.find(',');
        std::string_view item = trim(value.substr(0, comma));
        // npos + 1 would wrap to 0 and remove nothing, so the last item needs its own case for the
        // loop to end.
        value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
        std::size_t const semicolon = item.find(';');
        std::string_view const name = trim(item.substr(0, semicolon));
        if (name != coding)
            continue;
        if (semicolon == std::string_view::npos)
            return true;
        std::string_view weight = trim(item.substr(semicolon + 1));
        if (!weight.starts_with("q="))
            return true;
        weight.remove_prefix(2);
        // q=0, q=0.0, q=0.000: refused; any other weight accepts.
        return weight.find_first_not_of("0.") != std::string_view::npos;
    }
    return false;
}

} // namespace

std::uint64_t parse_content_length(std::string_view value) {
    if (value.starts_with('+'))
        value.remove_prefix(1);
    if (value.empty())
        return 0;
    std::uint64_t result = 0;
    constexpr std::uint64_t maximum = std::numeric_limits<std::uint64_t>::max();
    for (char const c : value) {
        if (c < '0' || c > '9')
            return 0;
        auto const digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying. With 1844674407370955161 read so far, a digit 5
        // passes and gives exactly the 64-bit maximum, while for a digit 6 the bound drops to
        // 1844674407370955160 and the value is refused.
        if (result > (maximum - digit) / 10)
            return 0;
        result = result * 10 + digit;
    }
    return result;
}

namespace {

// Whether a Content-Length value is a number `parse_content_length` reads, rather than one it takes
// as 0.
bool readable_length(std::string_view value) {
    if (value.starts_with('+'))
        value.remove_prefix(1);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // A result of 0 has two meanings here: "000" is a real zero, whereas twenty nines overflow to
    // 0. Only the second contains a digit other than 0, and so counts as unreadable.
    return parse_content_length(value) != 0 ||
           value.find_first_not_of('0') == std::string_view::npos;
}

} // namespace

// Problems with the request line give nothing at all, while a doubtful header sets `malformed` and
// parsing goes on, so that the caller can still tell a refusal from an abandoned request.
std::optional<RequestHead> parse_request_head(std::string_view head) {
    std::vector<std::string_view> const all = lines(head);
    if (all.empty())
        return std::nullopt;
    std::vector<std::string_view> const request_line = words(all.front());
    if (request_line.size() < 2)
        return std::nullopt;

    RequestHead result;
    result.method = std::string{request_line[0]};
    std::string_view const target = request_line[1];
    std::size_t const question = target.find('?');
    // The target is split before it is decoded, so an encoded question mark stays in the path:
    // "/a%3Fb?c=1" gives the path "/a?b" and the query "c=1". Without a "?", substr up to npos
    // takes the whole target.
    result.path = percent_decode_lossy(target.substr(0, question), PlusSign::space);
    if (question != std::string_view::npos)
        result.query = std::string{target.substr(question + 1)};

    // HTTP/1.0 closes after each answer unless asked otherwise; HTTP/1.1 keeps the connection
    // (RFC 9112, section 9.3).
    bool const version_1_0 = request_line.size() >= 3 && request_line[2] == "HTTP/1.0";
    bool keep_alive_asked = false;
    std::optional<std::uint64_t> declared;
    for (std::size_t i = 1; i < all.size(); ++i) {
        std::string_view const line = all[i];
        if (line.empty())
            break;
        if (line.front() == ' ' || line.front() == '\t') {
            result.malformed = true;
            continue;
        }
        std::size_t const colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view const raw_name = line.substr(0, colon);
        if (raw_name.find_first_of(" \t") != std::string_view::npos) {
            result.malformed = true;
            continue;
        }
        std::string const name = ascii_lower(raw_name);
        std::string_view const value = trim(line.substr(colon + 1));
        if (name == "authorization") {
            if (auto token = bearer_from(value))
                result.bearer_token = std::move(*token);
        } else if (name == "content-length") {
            std::uint64_t const length = parse_content_length(value);
            // Lengths are compared as numbers: "5" followed by "05" agrees, "5" followed by "6"
            // does not.
            if (declared && *declared != length)
                result.malformed = true;
            declared = length;
            // The bytes beyond the cut, or those of a body whose length could not be read, are not
            // a next request: the connection closes after this one.
            if (length > limits::max_body_bytes || !readable_length(value))
                result.close_requested = true;
            // The cut is made in 64 bits, before the cast, so a huge length cannot wrap to a small
            // one where size_t is narrower.
            result.content_length =
                static_cast<std::size_t>(std::min<std::uint64_t>(length, limits::max_body_bytes));
        } else if (name == "transfer-encoding") {
            result.malformed = true;
        } else if (name == "connection") {
            // The lowered text needs a name of its own, because the words below are views into it
            // for the whole loop.
            std::string const tokens = ascii_lower(value);
            for (std::string_view token : words(tokens)) {
                while (!token.empty() && token.back() == ',')
                    token.remove_suffix(1);
                while (!token.empty() && token.front() == ',')
                    token.remove_prefix(1);
                // Nothing resets `close_requested`, so "close" wins over "keep-alive" whatever
                // their order.
                if (token == "close")
                    result.close_requested = true;
                else if (token == "keep-alive")
                    keep_alive_asked = true;
            }
        } else if (name == "if-none-match") {
            result.if_none_match = std::string{value};
        } else if (name == "accept-encoding") {
            result.accepts_gzip = accepts_coding(ascii_lower(value), "gzip");
        }
    }
    // Decided after the loop, as the Connection header may stand on any line.
    if (version_1_0 && !keep_alive_asked)
        result.close_requested = true;
    return result;
}

RequestReader::Step RequestReader::feed(std::string_view bytes) {
    // m_head_end doubles as the reader's state: npos means that the head is still incomplete. Once
    // set, it never exceeds the buffer's size, so the subtraction below cannot wrap.
    if (m_head_end != std::string::npos) {
        m_buffer.append(bytes);
        return m_buffer.size() - m_head_end >= m_head.content_length ? Step::complete
                                                                     : Step::read_more;
    }
    // Only the new bytes and the three before them can complete the terminator.
    std::size_t const search_from = m_buffer.size() < 3 ? 0 : m_buffer.size() - 3;
    // `search_from` has to be computed before this append. If the buffer ends in "\r\n\r" and "\n"
    // arrives, the search starts at those three bytes and finds the terminator.
    m_buffer.append(bytes);
    std::size_t const found = m_buffer.find(head_terminator, search_from);
    // Bounds what an unfinished head can pile up in the buffer.
    if (found == std::string::npos)
        return m_buffer.size() > limits::max_head_bytes ? Step::abandon : Step::read_more;
    m_head_end = found + head_terminator.size();
    return after_head();
}

RequestReader::Step RequestReader::after_head() {
    // Leaves out the empty line but keeps the line end of the last header. For "GET /
    // HTTP/1.1\r\n\r\n" the terminator is found at 14, m_head_end is 18 and the first 16 bytes are
    // parsed.
    auto head = parse_request_head(std::string_view{m_buffer}.substr(0, m_head_end - 2));
    if (!head)
        return Step::abandon;
    m_head = std::move(*head);
    // Checked before any body byte is counted, since the length of a malformed head cannot be
    // relied on.
    if (m_head.malformed)
        return Step::refuse;
    return m_buffer.size() - m_head_end >= m_head.content_length ? Step::complete : Step::read_more;
}

// A body cut short still answers `complete`; `take_request` then returns only the bytes that came.
RequestReader::Step RequestReader::peer_stopped() const {
    return m_head_end == std::string::npos ? Step::abandon : Step::complete;
}

// Call it once per reader, and only after the head was found: the fields are moved out, and
// m_head_end is used as an index.
HttpRequest RequestReader::take_request() {
    HttpRequest request;
    request.method = std::move(m_head.method);
    request.path = std::move(m_head.path);
    request.query = std::move(m_head.query);
    request.bearer_token = std::move(m_head.bearer_token);
    request.close_requested = m_head.close_requested;
    request.if_none_match = std::move(m_head.if_none_match);
    request.accepts_gzip = m_head.accepts_gzip;
    std::size_t const available = m_buffer.size() - m_head_end;
    // With a declared length of 5 and 8 bytes after the head, the body gets 5 and the leftover 3.
    // If the peer stopped after 2, the body gets those 2 and the leftover is empty.
    std::size_t const used = std::min(available, m_head.content_length);
    request.body = m_buffer.substr(m_head_end, used);
    m_leftover = m_buffer.substr(m_head_end + used);
    return request;
}

// Empty until `take_request` has run, which is what fills it.
std::string RequestReader::take_leftover() {
    return std::move(m_leftover);
}

// Feeds chunks of at most `read_chunk_bytes`, so the input passes through the same incremental
// steps as socket data. Feeding stops at the first step other than `read_more`, and bytes after
// the request are dropped with the local reader.
std::optional<HttpRequest> read_request(std::string_view bytes) {
    RequestReader reader;
    RequestReader::Step step = RequestReader::Step::read_more;
    while (step == RequestReader::Step::read_more) {
        if (bytes.empty()) {
            step = reader.peer_stopped();
            break;
        }
        std::size_t const chunk = std::min(bytes.size(), limits::read_chunk_bytes);
        step = reader.feed(bytes.substr(0, chunk));
        bytes.remove_prefix(chunk);
    }
    if (step == RequestReader::Step::abandon || step == RequestReader::Step::refuse)
        return std::nullopt;
    return reader.take_request();
}

} // namespace dorven::lan

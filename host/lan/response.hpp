#pragma once

#include "lan/json_values.hpp"
#include "lan/shared_answer.hpp"

#include <memory>
#include <string>
#include <string_view>

// Answers of the LAN server: always a complete body with its length, never cached by the browser.
namespace dorven::lan {

struct HttpResponse {
    int status = 200;
    std::string content_type;
    std::string body;
    // A body shared with other connections (the collaborators' copy of the tables, one per
    // published revision): when set, it is sent instead of `body`, without a copy.
    std::shared_ptr<std::string const> shared_body;
    // Sent when not empty: "ETag", "Content-Encoding"; "Vary: Accept-Encoding" when
    // `vary_encoding`.
    std::string etag;
    std::string content_encoding;
    bool vary_encoding = false;
    // The shared answer `shared_body` comes from, so that its gzip copy can be taken (and made
    // once, outside the state's lock) when the client accepts it.
    std::shared_ptr<SharedAnswer const> compressible;

    std::string_view body_bytes() const {
        return shared_body ? std::string_view{*shared_body} : std::string_view{body};
    }
};

enum class BodyPolicy { include, omit };
enum class ConnectionPolicy { close, keep_alive };

inline constexpr std::string_view json_type = "application/json; charset=utf-8";
inline constexpr std::string_view plain_type = "text/plain";
inline constexpr std::string_view html_type = "text/html; charset=utf-8";

// The RFC 9110 reason phrase of the statuses the server sends; empty for any other.
std::string_view reason_phrase(int status);

// The status line and headers, up to and including the empty line.
std::string response_head(HttpResponse const& response,
                          ConnectionPolicy connection = ConnectionPolicy::close);
// The bytes written on the connection. With `omit` (HEAD), the headers are those of the full
// answer and the body is left out.
std::string serialize_response(HttpResponse const& response, BodyPolicy body,
                               ConnectionPolicy connection = ConnectionPolicy::close);

HttpResponse json_response(int status, Json const& value);
HttpResponse text_response(int status, std::string_view content_type, std::string body);
// The refusal of an API route: {"erreur": message, "ok": false}.
HttpResponse refusal(int status, std::string_view message);

} // namespace dorven::lan

#pragma once

#include "lan/json_values.hpp"

#include <string>
#include <string_view>

// Answers of the LAN server: always a complete body with its length, never cached, and the
// connection closed after it.
namespace dorven::lan {

struct HttpResponse {
    int status = 200;
    std::string content_type;
    std::string body;
};

enum class BodyPolicy { include, omit };

inline constexpr std::string_view json_type = "application/json; charset=utf-8";
inline constexpr std::string_view plain_type = "text/plain";
inline constexpr std::string_view html_type = "text/html; charset=utf-8";

// The RFC 9110 reason phrase of the statuses the server sends; empty for any other.
std::string_view reason_phrase(int status);

// The status line and headers, up to and including the empty line.
std::string response_head(HttpResponse const& response);
// The bytes written on the connection. With `omit` (HEAD), the headers are those of the full
// answer and the body is left out.
std::string serialize_response(HttpResponse const& response, BodyPolicy body);

HttpResponse json_response(int status, Json const& value);
HttpResponse text_response(int status, std::string_view content_type, std::string body);
// The refusal of an API route: {"erreur": message, "ok": false}.
HttpResponse refusal(int status, std::string_view message);

} // namespace dorven::lan

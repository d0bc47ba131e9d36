/*
 * Builds HTTP/1.1 answers as HttpResponse values and turns them into the bytes for the connection.
 * The builders fill in status, type and body; the head is derived from those fields when the
 * answer is serialized, so the announced length follows the body as it then stands.
 */
#include "lan/response.hpp"

namespace dorven::lan {

std::string_view reason_phrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 429:
        return "Too Many Requests"; // RFC 6585
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        // A phrase for a status the server does not know would misdescribe it; RFC 9112 (section
        // 4) lets the phrase be empty, and clients go by the code alone.
        return "";
    }
}

std::string response_head(HttpResponse const& response) {
    std::string out;
    // A 200 JSON answer with a three-digit length has a head of 131 bytes, so one allocation is
    // enough; a longer content type just makes the string grow.
    out.reserve(160);
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    // The space before the phrase stays when the phrase is empty: status 418 gives "HTTP/1.1 418 "
    // and then the line break.
    out += reason_phrase(response.status);
    out += "\r\nContent-Type: ";
    out += response.content_type;
    out += "\r\nContent-Length: ";
    // Counted in bytes, not characters: an "é" in UTF-8 adds 2.
    out += std::to_string(response.body.size());
    out += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    return out;
}

std::string serialize_response(HttpResponse const& response, BodyPolicy body) {
    std::string out = response_head(response);
    if (body == BodyPolicy::include)
        out += response.body;
    return out;
}

HttpResponse json_response(int status, Json const& value) {
    return HttpResponse{status, std::string{json_type}, compact(value)};
}

HttpResponse text_response(int status, std::string_view content_type, std::string body) {
    return HttpResponse{status, std::string{content_type}, std::move(body)};
}

HttpResponse refusal(int status, std::string_view message) {
    return json_response(status, Json{{"ok", false}, {"erreur", message}});
}

} // namespace dorven::lan

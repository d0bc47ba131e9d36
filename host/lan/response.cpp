/*
 * Builds answers and turns them into bytes. The JSON helpers end in text_response, which fills a
 * plain HttpResponse; response_head writes its status line and headers, and serialize_response
 * adds the body where one is to be sent. Both the length and the bytes come from `body_bytes`, so
 * they agree whether the body is shared or owned.
 */
#include "lan/response.hpp"

namespace dorven::lan {

std::string_view reason_phrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 304:
        return "Not Modified";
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
    case 413:
        return "Content Too Large"; // RFC 9110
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

std::string response_head(HttpResponse const& response, ConnectionPolicy connection) {
    std::string out;
    out.reserve(256);
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += reason_phrase(response.status);
    // A 304 carries no body and no length of its own (RFC 9110, section 15.4.5).
    if (response.status != 304) {
        out += "\r\nContent-Type: ";
        out += response.content_type;
        out += "\r\nContent-Length: ";
        // Counts the bytes actually chosen for sending: after answer_request puts a gzip copy in
        // `shared_body`, this is the compressed size. It is written even when serialize_response
        // omits the body, as HEAD needs.
        out += std::to_string(response.body_bytes().size());
    }
    if (!response.etag.empty()) {
        out += "\r\nETag: ";
        out += response.etag;
    }
    if (!response.content_encoding.empty()) {
        out += "\r\nContent-Encoding: ";
        out += response.content_encoding;
    }
    if (response.vary_encoding)
        out += "\r\nVary: Accept-Encoding";
    out += "\r\nCache-Control: no-store\r\nConnection: ";
    out += connection == ConnectionPolicy::close ? "close" : "keep-alive";
    // Each header above writes its line break in front of itself, so the first "\r\n" here ends
    // the Connection line and the second is the empty line.
    out += "\r\n\r\n";
    return out;
}

std::string serialize_response(HttpResponse const& response, BodyPolicy body,
                               ConnectionPolicy connection) {
    std::string out = response_head(response, connection);
    // The head of a 304 announces no length, so on a kept connection any body bytes would be read
    // as the start of the next answer.
    if (body == BodyPolicy::include && response.status != 304)
        out += response.body_bytes();
    return out;
}

HttpResponse json_response(int status, Json const& value) {
    return text_response(status, json_type, compact(value));
}

HttpResponse text_response(int status, std::string_view content_type, std::string body) {
    HttpResponse response;
    response.status = status;
    response.content_type = std::string{content_type};
    response.body = std::move(body);
    return response;
}

HttpResponse refusal(int status, std::string_view message) {
    return json_response(status, Json{{"ok", false}, {"erreur", message}});
}

} // namespace dorven::lan

/*
 * Answers page requests on the application scheme from the asset table in memory. Registration
 * hands WebKit a pointer to the table; each request then looks up its path and finishes once, with
 * an error or with a stream carrying status, type and headers.
 */
#include "shell/scheme_handler.hpp"

#include "assets/asset_resolution.hpp"
#include "assets/host_policy.hpp"
#include "platform/gobject_ptr.hpp"

#include <libsoup/soup.h>
#include <string>

namespace dorven::shell {

namespace {

void answer_request(WebKitURISchemeRequest* request, gpointer user_data) {
    auto const& table = *static_cast<assets::AssetTable const*>(user_data);
    char const* path = webkit_uri_scheme_request_get_path(request);
    auto served = assets::serve_asset(table, path != nullptr ? path : "");
    if (!served) {
        // A failed lookup reaches the page as a load error, not as a response with a 404 status.
        platform::GErrorPtr error{
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str())};
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }

    auto& asset = served.value();
    // The stream takes the bytes over; GBytes frees the copy when WebKit is done with it.
    auto* body = new std::string(std::move(asset.body));
    platform::GBytesPtr bytes{g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        body)};
    // The length comes from the bytes because asset.body was moved from above and no longer tells
    // it.
    auto const length = static_cast<gint64>(g_bytes_get_size(bytes.get()));
    // The stream and the response hold references of their own, so the local ones can be released
    // on return while WebKit is still reading.
    auto stream = platform::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = platform::adopt(webkit_uri_scheme_response_new(stream.get(), length));

    std::string const mime_type{asset.mime_type};
    webkit_uri_scheme_response_set_status(response.get(), SOUP_STATUS_OK, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), mime_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime_type.c_str());
    // Assets without a policy are sent with no such header.
    if (asset.content_security_policy)
        soup_message_headers_append(headers, "Content-Security-Policy",
                                    std::string{*asset.content_security_policy}.c_str());
    // Ownership of the headers passes to the response.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace

void register_application_scheme(WebKitWebContext* context, assets::AssetTable const& table) {
    std::string const scheme{assets::application_scheme};
    // WebKit passes user data as a mutable pointer, so const is cast away here and restored in
    // answer_request, which only reads the table. The null destroy callback leaves ownership with
    // the caller.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer_request,
                                           const_cast<assets::AssetTable*>(&table), nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), scheme.c_str());
}

} // namespace dorven::shell

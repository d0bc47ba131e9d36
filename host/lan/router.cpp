/*
 * Chooses a route from method and path and produces the complete answer. answer_request resolves
 * the route, settles the OPTIONS and 405 cases at once, and sends the others either to the page
 * files or through read_body and then answer_api, which runs inside the runtime's
 * `with_api_context`. Compression comes last, on the finished response.
 */
#include "lan/router.hpp"

#include "lan/access_routes.hpp"
#include "lan/mutations.hpp"
#include "lan/wifi_runtime.hpp"

#include <array>
#include <utility>

namespace dorven::lan {

namespace {

struct RouteEntry {
    std::string_view method;
    std::string_view path;
    Route route;
};

constexpr std::array<RouteEntry, 7> api_routes{{
    {"GET", "/api/wifi/info", Route::info},
    {"GET", "/api/wifi/salt", Route::salt},
    {"POST", "/api/wifi/rejoindre", Route::join},
    {"POST", "/api/wifi/login", Route::login},
    {"POST", "/api/wifi/logout", Route::logout},
    {"GET", "/api/wifi/snapshot", Route::snapshot},
    {"POST", "/api/wifi/mutate", Route::mutate},
}};

// A missing or non-text name falls back to the default, so info_route and info_answer_key see the
// same value in every case.
std::string structure_name(WifiState const& state) {
    Json const* name = member(state.structure, "nomOrganisme");
    return (name != nullptr && name->is_string()) ? name->get<std::string>()
                                                  : std::string{"Mon Entreprise"};
}

} // namespace

HttpResponse info_route(WifiState const& state) {
    return json_response(200, Json{{"app_nom", state.app_nom},
                                   {"app_version", state.app_version},
                                   {"mode_principal", true},
                                   {"revision", state.revision},
                                   {"structure_nom", structure_name(state)}});
}

// Holds each part of info_route's answer that can vary; a field added there must be added here
// too. The zero bytes keep neighbours apart: without them, "ab" with "c" and "a" with "bc" would
// give the same key.
std::string info_answer_key(WifiState const& state) {
    std::string key = state.app_nom;
    key += '\0';
    key += state.app_version;
    key += '\0';
    key += std::to_string(state.revision);
    key += '\0';
    key += structure_name(state);
    return key;
}

Route resolve_route(std::string_view method, std::string_view path) {
    // Comes before the table, so OPTIONS is answered alike for every path.
    if (method == "OPTIONS")
        return Route::options;
    for (RouteEntry const& entry : api_routes) {
        if (entry.method == method && entry.path == path)
            return entry.route;
    }
    // Also reached by an API path asked with the wrong method: GET of "/api/wifi/login" or HEAD of
    // "/api/wifi/info" is looked up as a page file, while POST of an unlisted path gets 405.
    if (method == "GET" || method == "HEAD")
        return Route::page_file;
    return Route::method_not_allowed;
}

// Routes that take no body keep the defaults, an empty object and no mutation, and their body text
// is not parsed.
RequestBody read_body(Route route, HttpRequest const& request) {
    RequestBody body;
    if (route == Route::join || route == Route::login)
        body.object = parse_request_object(request.body);
    else if (route == Route::mutate)
        body.mutation = parse_mutation_request(request.body);
    return body;
}

HttpResponse answer_api(Route route, HttpRequest const& request, RequestBody const& body,
                        ApiContext& context) {
    switch (route) {
    case Route::info:
        return info_route(context.state);
    case Route::salt:
        return salt_route(request, context);
    case Route::join:
        return join_route(request, body.object, context);
    case Route::login:
        return login_route(request, body.object, context);
    case Route::logout:
        return logout_route(request, context);
    case Route::snapshot:
        return snapshot_route(request, context);
    case Route::mutate:
        // An absent mutation becomes a default-constructed one, so mutate_route is given a request
        // in either case.
        return mutate_route(request, body.mutation.value_or(MutationRequest{}), context);
    // answer_request deals with these three before calling here. They are listed instead of using
    // `default`, so compilers that check enum switches can report a new Route left unhandled.
    case Route::options:
    case Route::page_file:
    case Route::method_not_allowed:
        break;
    }
    return text_response(405, plain_type, "Method Not Allowed");
}

HttpResponse answer_request(HttpRequest const& request, WifiRuntime& runtime,
                            PageSource const& pages) {
    Route const route = resolve_route(request.method, request.path);
    switch (route) {
    case Route::options:
        return text_response(204, plain_type, "");
    case Route::method_not_allowed:
        return text_response(405, plain_type, "Method Not Allowed");
    default:
        break;
    }
    HttpResponse response;
    if (route == Route::page_file) {
        response = serve_page_file(request.path, pages);
    } else {
        RequestBody const body = read_body(route, request);
        response = runtime.with_api_context(
            [&](ApiContext& context) { return answer_api(route, request, body, context); });
    }
    // Compressed after the lock is released, and only once per shared answer.
    if (response.compressible && request.accepts_gzip) {
        // When `gzip` returns null, the response goes out uncompressed. Otherwise the body and its
        // encoding header must change together, or the client would misread the bytes;
        // `body_bytes` then prefers this shared copy.
        if (auto compressed = response.compressible->gzip()) {
            response.shared_body = std::move(compressed);
            response.content_encoding = "gzip";
        }
    }
    return response;
}

} // namespace dorven::lan

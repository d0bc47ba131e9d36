#pragma once

#include "lan/api_context.hpp"
#include "lan/mutation_wifi.hpp"
#include "lan/page_files.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dorven::lan {

class WifiRuntime;

enum class Route {
    options,
    info,
    salt,
    join,
    login,
    logout,
    snapshot,
    mutate,
    page_file,
    method_not_allowed,
};

// Paths are compared exactly after decoding, and each API path only with its own method; GET and
// HEAD of anything else ask for the page's files.
Route resolve_route(std::string_view method, std::string_view path);

// The public description of the server (GET /api/wifi/info), and a text that changes whenever that
// answer would.
HttpResponse info_route(WifiState const& state);
std::string info_answer_key(WifiState const& state);

// A request's body as its route reads it, parsed before the lock is taken: no unauthenticated
// client's body costs the owner's commands any time under the lock.
struct RequestBody {
    Json object = Json::object();            // joining and login
    std::optional<MutationRequest> mutation; // changes
};
RequestBody read_body(Route route, HttpRequest const& request);

// The answer of an API route, with the lock held by the caller.
HttpResponse answer_api(Route route, HttpRequest const& request, RequestBody const& body,
                        ApiContext& context);

// The whole answer to one request: API routes take the runtime's lock, the page's files do not.
HttpResponse answer_request(HttpRequest const& request, WifiRuntime& runtime,
                            PageSource const& pages);

} // namespace dorven::lan

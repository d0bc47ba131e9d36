#pragma once

#include "lan/api_context.hpp"

// How collaborators get in: salt lookup, joining with an invitation code, login, logout.
namespace dorven::lan {

HttpResponse salt_route(HttpRequest const& request, ApiContext& context);
HttpResponse join_route(HttpRequest const& request, ApiContext& context);
HttpResponse login_route(HttpRequest const& request, ApiContext& context);
HttpResponse logout_route(HttpRequest const& request, ApiContext& context);

// Closes the sessions the owner designates (a token, or the digest shown for a restored session),
// then saves the state.
void revoke_from_owner(ApiContext& context, std::string const& token_or_digest);

} // namespace dorven::lan

#pragma once

#include "lan/json_values.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading the accounts (`comptes`) published by the owner's page.
namespace dorven::lan {

// `actif` is exactly the JSON value true.
bool is_active_account(Json const& account);

// Index of the first account whose lower-cased `identifiant` equals `lowered`.
std::optional<std::size_t> find_account_by_identifiant(Json const& comptes,
                                                       std::string_view lowered);
// Index of the first account whose `id` is a text equal to `id`.
std::optional<std::size_t> find_account_by_id(Json const& comptes, std::string_view id);

// The account without its secret hashes, as collaborators may see it.
Json stripped_account(Json const& account);

// The account's role text, or `fallback` when it has none.
std::string role_of(Json const& account, std::string_view fallback);

} // namespace dorven::lan

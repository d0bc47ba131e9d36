/*
 * Finds accounts in the published JSON array and reads or copies them without changing them.
 * Lookups return positions rather than references, so a caller can reach the entry for writing; a
 * position holds only while the array keeps its order.
 */
#include "lan/accounts.hpp"

#include "core/text.hpp"

namespace dorven::lan {

bool is_active_account(Json const& account) {
    return true_member(account, "actif");
}

std::optional<std::size_t> find_account_by_identifiant(Json const& comptes,
                                                       std::string_view lowered) {
    if (!comptes.is_array())
        return std::nullopt;
    for (std::size_t i = 0; i < comptes.size(); ++i) {
        // Only the stored side is lowered here, so the caller must pass `lowered` already lowered
        // or a capital in it prevents a match.
        if (to_lower(text_member(comptes[i], "identifiant")) == lowered)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> find_account_by_id(Json const& comptes, std::string_view id) {
    if (!comptes.is_array())
        return std::nullopt;
    for (std::size_t i = 0; i < comptes.size(); ++i) {
        Json const* value = member(comptes[i], "id");
        // The type is checked first, so an account without a text id does not match even an empty
        // `id`.
        if (value != nullptr && value->is_string() && value->get_ref<std::string const&>() == id)
            return i;
    }
    return std::nullopt;
}

Json stripped_account(Json const& account) {
    Json copy = account;
    // Erasing by key is valid only on an object; any other value is returned as it is.
    if (copy.is_object()) {
        copy.erase("sel_hex");
        copy.erase("pin_hash_hex");
        copy.erase("mot_de_passe_hash_hex");
    }
    return copy;
}

std::string role_of(Json const& account, std::string_view fallback) {
    Json const* value = member(account, "role");
    return (value != nullptr && value->is_string()) ? value->get<std::string>()
                                                    : std::string{fallback};
}

} // namespace dorven::lan

// libFuzzer target: arbitrary bytes through the request reader and the router, against a server
// state holding the sample accounts and one open session, so that every route can be reached.
// Each input starts from a fresh state so that findings reproduce from the input alone.

#include "assets/embedded_assets.hpp"
#include "lan/lan_commands.hpp"
#include "lan/request.hpp"
#include "lan/router.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using dorven::lan::Json;

// The token of the session every input may use: "Authorization: Bearer f...f" (64 digits).
constexpr std::string_view fixed_token =
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff";

constexpr char const* snapshot = R"({
  "app_nom": "DORVEN", "structure": {"nomOrganisme": "Lycée"},
  "comptes": [
    {"id": "c1", "identifiant": "Gestion", "role": "gestionnaire", "actif": true,
     "sel_hex": "00", "pin_hash_hex": "11", "mot_de_passe_hash_hex": "22"},
    {"id": "c2", "identifiant": "Lecteur", "role": "lecteur", "actif": true,
     "pin_hash_hex": "11", "premier_acces": true}],
  "invitations": [{"code": "123456", "statut": "active", "collaborateur_id": "c1"}],
  "tables": {"budget_bac": [{"id": "r1", "version_enregistrement": 3}]},
  "tombstones": []})";

dorven::lan::RuntimeOptions fuzz_options() {
    dorven::lan::RuntimeOptions options;
    options.clock = [] { return std::uint64_t{1'750'000'000'000}; };
    options.tokens = [] { return std::optional<std::string>{std::string{fixed_token}}; };
    options.dist_folder = "/nonexistent-dorven-dist";
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static dorven::assets::AssetTable const assets{dorven::assets::embedded_asset_table()};
    auto request =
        dorven::lan::read_request(std::string_view{reinterpret_cast<char const*>(data), size});
    if (!request)
        return 0;
    request->peer = "192.168.1.20";

    dorven::lan::WifiRuntime runtime{fuzz_options()};
    (void)dorven::lan::maj_snapshot_wifi(runtime, snapshot);
    dorven::lan::HttpRequest login;
    login.method = "POST";
    login.path = "/api/wifi/login";
    login.body = R"({"identifiant":"gestion","pin_hash_hex":"11","mot_de_passe_hash_hex":"22"})";
    dorven::lan::PageSource const pages{&assets, "/nonexistent-dorven-dist"};
    (void)dorven::lan::answer_request(login, runtime, pages);

    auto const response = dorven::lan::answer_request(*request, runtime, pages);
    (void)dorven::lan::serialize_response(response, dorven::lan::BodyPolicy::include);
    (void)dorven::lan::tirer_mutations_wifi(runtime);
    return 0;
}

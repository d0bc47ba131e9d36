#include "lan/lan_commands.hpp"

#include "lan/wifi_runtime.hpp"

namespace dorven::lan {

namespace {
constexpr char const* stopped_status =
    R"({"actif":false,"ip":"127.0.0.1","port":47820,"revision":0,"sessions":[],"url_base":""})";
}

Result<std::string> demarrer_serveur_wifi(WifiRuntime&, app::AssetTable const&, std::uint16_t,
                                          std::string const&) {
    return Failure{"Impossible d'ouvrir le port Wi-Fi local : serveur indisponible"};
}
void arreter_serveur_wifi(WifiRuntime&) {}
std::string etat_serveur_wifi(WifiRuntime&) {
    return stopped_status;
}
Result<std::string> maj_snapshot_wifi(WifiRuntime&, std::string const&) {
    return std::string{R"({"ok":true,"revision":0})"};
}
std::string tirer_mutations_wifi(WifiRuntime&) {
    return R"({"comptes_maj":[],"invitations_maj":[],"mutations":[],"revision":0,"sessions":[]})";
}
void revoquer_session_wifi(WifiRuntime&, std::string const&) {}

} // namespace dorven::lan

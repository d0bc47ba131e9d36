#include "lan/lan_commands.hpp"

#include "lan/access_routes.hpp"
#include "lan/limits.hpp"
#include "lan/mutations.hpp"
#include "lan/server.hpp"
#include "lan/wifi_runtime.hpp"

namespace dorven::lan {

namespace {

std::string status_text(WifiRuntime& runtime) {
    return runtime.with_api_context([&](ApiContext& context) {
        return compact(status_json(context.state, runtime.running().load(), context.now_ms));
    });
}

} // namespace

Result<std::string> demarrer_serveur_wifi(WifiRuntime& runtime, assets::AssetTable const& assets,
                                          std::uint16_t port, std::string const& snapshot_json) {
    // An unreadable snapshot is not an error here: the server starts with the state it has.
    Json const snapshot = nesting_within_limit(snapshot_json)
                              ? Json::parse(snapshot_json, nullptr, false)
                              : Json(Json::value_t::discarded);
    // Already serving (the page's status lagging the host): memory is newer than the file, which is
    // not read again, so a file gone unreadable since cannot stop the saves of a running server.
    bool const serving = runtime.running().load();
    if (!snapshot.is_discarded()) {
        Status loaded = runtime.with_api_context([&](ApiContext& context) {
            apply_snapshot(context.state, snapshot);
            return serving ? success()
                           : load_state(context.state, context.data_folder, context.now_ms);
        });
        // Started without what the file holds, the server would overwrite it at its next save.
        if (!loaded)
            return loaded.failure();
    }
    if (!serving) {
        Status started = runtime.server().start(&assets, port == 0 ? limits::default_port : port);
        if (!started)
            return started.failure();
    }
    return status_text(runtime);
}

void arreter_serveur_wifi(WifiRuntime& runtime) {
    runtime.server().stop();
}

std::string etat_serveur_wifi(WifiRuntime& runtime) {
    return status_text(runtime);
}

Result<std::string> maj_snapshot_wifi(WifiRuntime& runtime, std::string const& snapshot_json,
                                      std::optional<std::uint64_t> revision_recue) {
    std::string cause;
    auto const snapshot = parse_json(snapshot_json, cause);
    if (!snapshot)
        return Failure{"Snapshot JSON invalide : " + cause};
    return runtime.with_api_context([&](ApiContext& context) -> Result<std::string> {
        if (revision_recue) {
            if (Status acknowledged = acknowledge_pull(context, *revision_recue); !acknowledged)
                return acknowledged.failure();
        }
        apply_snapshot(context.state, *snapshot);
        return compact(Json{{"ok", true}, {"revision", context.state.revision}});
    });
}

Result<std::string> tirer_mutations_wifi(WifiRuntime& runtime,
                                         std::optional<std::uint64_t> revision_recue) {
    return runtime.with_api_context(
        [&](ApiContext& context) { return pull_mutations(context, revision_recue); });
}

Status revoquer_session_wifi(WifiRuntime& runtime, std::string const& token) {
    return runtime.with_api_context(
        [&](ApiContext& context) { return revoke_from_owner(context, token); });
}

} // namespace dorven::lan

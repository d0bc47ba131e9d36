// Drives the LAN server as the desktop window does, without a window: each line of standard input
// is one host command {"cmd": NAME, "args": {...}}, answered by one line on standard output,
// {"ok": VALUE} or {"err": TEXT}. The server code, the command dispatch and the embedded page are
// the delivered ones. End of input stops the server, lets running connections finish and exits.

#include "assets/embedded_assets.hpp"
#include "commands/command_bridge.hpp"
#include "core/text.hpp"
#include "lan/json_values.hpp"
#include "lan/wifi_runtime.hpp"
#include "platform/environment.hpp"

#include <iostream>
#include <string>

namespace {

using dorven::lan::Json;

std::string answer_line(std::string const& line, dorven::commands::CommandContext& context) {
    Json const request = Json::parse(line, nullptr, false);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string())
        return dorven::lan::compact(Json{{"err", "Ligne de commande illisible : " + line}});
    Json const arguments = request.contains("args") ? request["args"] : Json::object();
    auto result = dorven::commands::dispatch_command(request["cmd"].get<std::string>(),
                                                     dorven::lan::compact(arguments), context);
    if (!result)
        return dorven::lan::compact(Json{{"err", result.error()}});
    return dorven::lan::compact(Json{{"ok", result.value()}});
}

} // namespace

int main() {
    dorven::assets::AssetTable const assets{dorven::assets::embedded_asset_table()};
    dorven::lan::WifiRuntime runtime;
    dorven::commands::CommandContext context{
        .wifi = runtime,
        .assets = assets,
        .user_folders = dorven::platform::read_user_folders,
        // A test run never hands anything to the desktop.
        .open = [](std::string const&) -> dorven::Status {
            return dorven::Failure{"Ouverture externe désactivée dans le banc d'essai."};
        },
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        if (dorven::trim(line).empty())
            continue;
        std::cout << answer_line(line, context) << std::endl;
    }
    return 0;
}

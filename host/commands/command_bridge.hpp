#pragma once

#include "assets/embedded_assets.hpp"
#include "commands/file_commands.hpp"
#include "commands/rappels.hpp"
#include "core/result.hpp"
#include "platform/environment.hpp"

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace dorven::lan {
class WifiRuntime;
}

namespace dorven::commands {

// What the commands receive besides their arguments: the one LAN server state of the process, the
// embedded page the LAN server also serves, the two outside effects file commands need, and the
// desktop notifications the shell sets up once the window exists.
struct CommandContext {
    lan::WifiRuntime& wifi;
    assets::AssetTable const& assets;
    std::function<platform::UserFolders()> user_folders;
    ExternalOpener open;
    Notificateur notifier = {};
};

// Runs one page-to-host command. `arguments_json` is the JSON text of the argument object. Each
// argument is taken by its exact name and checked for its type before the command runs; an unknown
// command or a missing or mistyped argument fails with a text naming the command and the argument.
// The answer is a JSON string (a path or a JSON text) or null.
Result<nlohmann::json> dispatch_command(std::string_view name, std::string_view arguments_json,
                                        CommandContext& context);

} // namespace dorven::commands

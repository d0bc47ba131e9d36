#pragma once

#include "commands/command_bridge.hpp"

#include <webkit2/webkit2.h>

namespace dorven::shell {

// Defines `window.__DORVEN_INVOKE__(name, args)` in the top document before any page script runs,
// and answers its calls by dispatching them to the host commands. Each call resolves with the
// command's value or rejects with an Error whose message is the command's French error text.
// `command_context` must outlive the manager.
void install_command_bridge(WebKitUserContentManager* manager,
                            commands::CommandContext& command_context);

} // namespace dorven::shell

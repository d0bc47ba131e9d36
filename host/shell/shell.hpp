#pragma once

#include "commands/application_context.hpp"
#include "commands/command_bridge.hpp"
#include "core/result.hpp"

namespace dorven::shell {

// Connects to the graphical display. Fails with the cause when there is none. The command line is
// not handed to GTK: the program takes no arguments.
Status start_display(commands::ApplicationIdentity const& identity);

// Opens the window with its persistent web view, serves the embedded page, answers the page's
// commands, and runs the event loop on this thread until the window is closed. Fails, before any
// window exists, when the storage folders cannot be prepared.
Status run_shell(commands::ApplicationContext const& context,
                 commands::CommandContext& command_context);

} // namespace dorven::shell

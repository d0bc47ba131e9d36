#pragma once

#include "core/result.hpp"

#include <string>
#include <vector>

namespace dorven::platform {

// Starts `arguments[0]`, looked up in PATH, with exactly these arguments: no shell ever sees them.
// The call does not wait for the program; a detached thread reaps it when it ends so that no zombie
// is left. Fails with the system's description when the program cannot be started.
Status spawn_detached(std::vector<std::string> const& arguments);

// Hands a file path or an address to the desktop's default application (xdg-open).
Status open_with_default_application(std::string const& target);

} // namespace dorven::platform

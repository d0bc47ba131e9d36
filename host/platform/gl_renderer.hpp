#pragma once

#include <optional>
#include <string>

namespace dorven::platform {

// The name of the GL implementation the window would draw with: the EGL driver name when the
// driver reports it (no GL context needed), else the GL_RENDERER string of a throwaway context.
// Nothing when no EGL display can be initialised.
std::optional<std::string> read_gl_renderer();

} // namespace dorven::platform

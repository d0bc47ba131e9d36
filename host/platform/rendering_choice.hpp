#pragma once

#include <optional>
#include <string_view>

namespace dorven::platform {

enum class Rendering { accelerated, cpu };

// Whether a GL renderer or driver name (GL_RENDERER, or the EGL driver name) is a software
// rasteriser: Mesa's llvmpipe, softpipe and swrast, lavapipe, SwiftShader, Microsoft's WARP.
bool is_software_renderer(std::string_view renderer);

// WebKit's accelerated path only pays off on a real GPU: over a software rasteriser every frame
// goes through GL emulated on the CPU, which draws slower than WebKit's own CPU painting. Without
// any usable GL the accelerated path cannot work at all.
Rendering choose_rendering(std::optional<std::string_view> renderer);

} // namespace dorven::platform

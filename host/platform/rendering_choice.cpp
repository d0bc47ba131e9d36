/*
 * Decides between accelerated and CPU drawing from the renderer's name alone. The name is
 * lowercased and searched for known software rasterisers; a match, an empty name or no name at all
 * selects the CPU.
 */
#include "platform/rendering_choice.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace dorven::platform {

namespace {

// Entries must be lower case, because they are searched for in lowercased text. They match
// anywhere in it: "LLVMpipe (256 bits)" contains "llvmpipe" and so counts as software.
constexpr std::array<std::string_view, 7> software_renderers{"llvmpipe",
                                                             "softpipe",
                                                             "swrast",
                                                             "lavapipe",
                                                             "swiftshader",
                                                             "software rasterizer",
                                                             "microsoft basic render"};

std::string lower_ascii(std::string_view text) {
    std::string lowered(text);
    // Taking `unsigned char` matters: tolower is undefined for the negative values a plain char
    // can hold.
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

} // namespace

bool is_software_renderer(std::string_view renderer) {
    auto const lowered = lower_ascii(renderer);
    return std::ranges::any_of(software_renderers, [&lowered](std::string_view name) {
        return lowered.find(name) != std::string::npos;
    });
}

Rendering choose_rendering(std::optional<std::string_view> renderer) {
    if (!renderer || renderer->empty() || is_software_renderer(*renderer))
        return Rendering::cpu;
    return Rendering::accelerated;
}

} // namespace dorven::platform

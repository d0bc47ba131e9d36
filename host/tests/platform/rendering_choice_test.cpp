/*
 * Checks which renderer names lead to drawing on the CPU and which keep acceleration.
 */
#include "platform/rendering_choice.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace dorven::platform {
namespace {

struct RendererCase {
    // No value stands for a missing name; it gives the same choice as an empty one.
    std::optional<std::string_view> renderer;
    Rendering expected;
};

class RenderingChoice : public testing::TestWithParam<RendererCase> {};

TEST_P(RenderingChoice, SoftwareOrMissingGlDrawsOnTheCpuAndARealGpuKeepsAcceleration) {
    auto const& [renderer, expected] = GetParam();
    EXPECT_EQ(choose_rendering(renderer), expected) << renderer.value_or("(none)");
}

// The name is searched in any letter case and anywhere in the text, as LLVMPIPE and kms_swrast
// show. The radeonsi entry mentions LLVM yet stays accelerated, so looking for llvm alone would be
// too broad. The virgl entry also keeps acceleration.
INSTANTIATE_TEST_SUITE_P(
    Renderers, RenderingChoice,
    testing::Values(
        RendererCase{"llvmpipe (LLVM 15.0.6, 256 bits)", Rendering::cpu},
        RendererCase{"softpipe", Rendering::cpu}, RendererCase{"swrast", Rendering::cpu},
        RendererCase{"kms_swrast", Rendering::cpu},
        RendererCase{"Software Rasterizer", Rendering::cpu},
        RendererCase{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader)",
                     Rendering::cpu},
        RendererCase{"LLVMPIPE", Rendering::cpu}, RendererCase{"", Rendering::cpu},
        RendererCase{std::nullopt, Rendering::cpu},
        RendererCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Rendering::accelerated},
        RendererCase{"iris", Rendering::accelerated},
        RendererCase{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
                     Rendering::accelerated},
        RendererCase{"NVIDIA GeForce GTX 1650/PCIe/SSE2", Rendering::accelerated},
        RendererCase{"virgl (Mesa Intel(R) UHD Graphics 620)", Rendering::accelerated}));

} // namespace
} // namespace dorven::platform

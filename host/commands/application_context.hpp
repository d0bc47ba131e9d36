#pragma once

#include "assets/embedded_assets.hpp"
#include "core/result.hpp"

#include <string>
#include <string_view>

namespace dorven::commands {

// Fixed at build time. The identifier names the per-user storage folder: a build with another one
// starts with empty storage.
struct ApplicationIdentity {
    std::string_view product_name = "DORVEN Preparation Bac Pro";
    std::string_view version = "1.0.1";
    std::string_view identifier = "com.dorven.preparation-bac";
    std::string_view publisher = "DORVEN";
    std::string_view description = "DORVEN Préparation Bac Pro — Application hors ligne";
};

struct WindowConfiguration {
    std::string_view label = "main";
    std::string_view title = "DORVEN Préparation Bac Pro";
    int width = 1200;
    int height = 800;
    int minimum_width = 360;
    int minimum_height = 560;
    bool resizable = true;
    bool developer_tools = false;
};

// Everything the window needs, built once before it exists and never changed afterwards.
struct ApplicationContext {
    ApplicationIdentity identity;
    WindowConfiguration window;
    std::string_view content_security_policy;
    std::string_view entry_address;
    assets::AssetTable assets;
};

// Builds the context from the embedded page. Never throws: a failure is reported as a Failure.
Result<ApplicationContext> build_application_context();

} // namespace dorven::commands

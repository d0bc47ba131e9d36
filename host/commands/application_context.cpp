/*
 * Fills one value with the default identity and window settings, the policy, the entry address and
 * the asset table. The table is only a view, so the compressed assets are not copied here.
 */
#include "commands/application_context.hpp"

#include "assets/host_policy.hpp"

#include <exception>

namespace dorven::commands {

Result<ApplicationContext> build_application_context() {
    try {
        return ApplicationContext{
            .identity = ApplicationIdentity{},
            .window = WindowConfiguration{},
            .content_security_policy = assets::host_content_security_policy,
            .entry_address = assets::entry_document_address,
            .assets = assets::AssetTable{assets::embedded_asset_table()},
        };
    } catch (std::exception const& error) {
        return Failure{error.what()};
    }
}

} // namespace dorven::commands

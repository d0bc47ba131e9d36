/*
 * Gathers the default identity and window settings, the policy and entry address, and the embedded
 * asset table into one value; a standard exception comes back as a Failure carrying its text.
 */
#include "app/application_context.hpp"

#include "app/host_policy.hpp"

#include <exception>

namespace dorven::app {

Result<ApplicationContext> build_application_context() {
    try {
        return ApplicationContext{
            .identity = ApplicationIdentity{},
            .window = WindowConfiguration{},
            .content_security_policy = host_content_security_policy,
            .entry_address = entry_document_address,
            .assets = AssetTable{embedded_asset_table()},
        };
    } catch (std::exception const& error) {
        return Failure{error.what()};
    }
}

} // namespace dorven::app

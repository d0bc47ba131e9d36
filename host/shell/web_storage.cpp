/*
 * Builds the web view's storage in two steps: the per-user data and cache folders are worked out
 * and created, then a web context is opened on them. The first step must have succeeded, since the
 * second takes its paths as given and checks nothing.
 */
#include "shell/web_storage.hpp"

#include "platform/environment.hpp"
#include "platform/file_system.hpp"

namespace dorven::shell {

Result<StorageFolders> prepare_storage_folders(commands::ApplicationIdentity const& identity) {
    auto data_home = platform::user_data_directory();
    auto cache_home = platform::user_cache_directory();
    if (!data_home || !cache_home)
        return Failure{"dossier personnel introuvable (HOME et XDG_DATA_HOME non définis)"};
    StorageFolders folders{
        .data = *data_home + "/" + std::string{identity.identifier},
        .cache = *cache_home + "/" + std::string{identity.identifier},
    };
    // The first folder that fails ends the loop, so the data folder may already exist when the
    // cache folder is refused.
    for (auto const& folder : {folders.data, folders.cache})
        if (auto created = platform::create_private_directory(folder); !created)
            return Failure{"Création dossier impossible : " + created.error()};
    return folders;
}

platform::GObjectPtr<WebKitWebContext>
create_persistent_web_context(StorageFolders const& folders) {
    // The arguments are property name and value pairs, and the list must end with nullptr.
    auto manager = platform::adopt(
        webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                        "base-cache-directory", folders.cache.c_str(), nullptr));
    return platform::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
}

} // namespace dorven::shell

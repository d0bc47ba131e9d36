#pragma once

#include "commands/application_context.hpp"
#include "core/result.hpp"
#include "platform/gobject_ptr.hpp"

#include <string>
#include <webkit2/webkit2.h>

namespace dorven::shell {

// The per-user folders of the web view: local storage and IndexedDB persist under `data`.
struct StorageFolders {
    std::string data;  // $XDG_DATA_HOME/{identifier}
    std::string cache; // $XDG_CACHE_HOME/{identifier}
};

// Finds and creates both folders, private to the user. Fails when no user folder is known or one
// cannot be created: without them nothing the user enters would survive the session.
Result<StorageFolders> prepare_storage_folders(commands::ApplicationIdentity const& identity);

// A web context whose storage persists in those folders.
platform::GObjectPtr<WebKitWebContext> create_persistent_web_context(StorageFolders const& folders);

} // namespace dorven::shell

#pragma once

#include <optional>
#include <string>

namespace dorven::platform {

// The value of an environment variable, or nothing when it is unset or empty (an empty HOME names
// no folder).
std::optional<std::string> environment_variable(char const* name);

// The same, only when the value is an absolute path: a relative folder would depend on the working
// directory the program happened to start in.
std::optional<std::string> absolute_path_variable(char const* name);

// The system's temporary folder ($TMPDIR, else /tmp).
std::string temporary_directory();

// The folders of the XDG base directory rules: $XDG_DATA_HOME or $HOME/.local/share, and
// $XDG_CACHE_HOME or $HOME/.cache. Relative values are ignored, as those rules require. Nothing
// when neither the variable nor HOME is usable.
std::optional<std::string> user_data_directory();
std::optional<std::string> user_cache_directory();

// The variables that decide where saved files go, read once per save.
struct UserFolders {
    std::optional<std::string> documents; // $XDG_DOCUMENTS_DIR
    std::optional<std::string> home;      // $HOME
    std::optional<std::string> data_home; // user_data_directory()
    std::string temporary;                // temporary_directory()
};
UserFolders read_user_folders();

} // namespace dorven::platform

/*
 * Derives the host's folders from environment variables. The XDG and home variables pass through a
 * reader that treats empty as unset and a filter that drops relative paths; the data and cache
 * folders then fall back to a path below HOME.
 */
#include "platform/environment.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dorven::platform {

namespace {

// With XDG_DATA_HOME set to "data" and HOME to "/home/u", the relative value is dropped and the
// result is "/home/u/.local/share".
std::optional<std::string> xdg_directory(char const* variable, char const* below_home) {
    if (auto value = absolute_path_variable(variable))
        return value;
    if (auto home = absolute_path_variable("HOME"))
        return *home + below_home;
    return std::nullopt;
}

} // namespace

std::optional<std::string> environment_variable(char const* name) {
    // Nothing in the host writes its environment, so reading it from any thread is safe.
    char const* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string{value};
}

std::optional<std::string> absolute_path_variable(char const* name) {
    auto value = environment_variable(name);
    if (value && !value->starts_with('/'))
        return std::nullopt;
    return value;
}

std::string temporary_directory() {
    std::error_code error;
    auto path = std::filesystem::temp_directory_path(error);
    // The library reports an error when the folder it finds is not a directory; "/tmp" then stands
    // in, so callers need not handle a missing value.
    return error ? std::string{"/tmp"} : path.string();
}

std::optional<std::string> user_data_directory() {
    return xdg_directory("XDG_DATA_HOME", "/.local/share");
}

std::optional<std::string> user_cache_directory() {
    return xdg_directory("XDG_CACHE_HOME", "/.cache");
}

UserFolders read_user_folders() {
    return UserFolders{
        .documents = absolute_path_variable("XDG_DOCUMENTS_DIR"),
        .home = absolute_path_variable("HOME"),
        .data_home = user_data_directory(),
        .temporary = temporary_directory(),
    };
}

} // namespace dorven::platform

#pragma once

#include "core/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dorven::platform {

// Replaces the file at `path` with `bytes` so that readers, and the next start after a crash, find
// either the old content or the new one, never a mix: the bytes go to a temporary file in the same
// folder (readable by the owner only), are flushed to disk, and the temporary file is renamed over
// `path`. Missing parent folders are created.
Status replace_file_atomically(std::string const& path, std::string_view bytes);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> read_whole_file(std::string const& path);

} // namespace dorven::platform

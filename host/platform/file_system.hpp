#pragma once

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace dorven::platform {

// The system's description of an errno value ("Permission denied", or its translation).
std::string system_error_text(int error_number);

// Creates `path` and any missing parent. Fails with the system's description of the cause.
Status create_directories(std::string const& path);

// Creates `path` and its parents, and restricts `path` itself to its owner (mode 0700). Web storage
// holds the user's records: no other account on the machine may read it.
Status create_private_directory(std::string const& path);

// Writes `bytes` to `path`, creating the file or replacing the content of an existing one.
Status write_file(std::string const& path, std::string_view bytes);

} // namespace dorven::platform

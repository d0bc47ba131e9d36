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
// The folder is flushed after the rename too, so that the new name itself survives a power cut.
Status replace_file_atomically(std::string const& path, std::string_view bytes);

// Appends `bytes` to the file at `path` (created, owner-only, with its folder when missing) and
// flushes them to disk before answering. On failure the file is cut back to its former length, so
// that a later append never follows a partial one.
Status append_durably(std::string const& path, std::string_view bytes);
// The same for one line of a journal, "\n" added: a line left unfinished by a crash (a kill, a
// power cut) is ended first, so that the new line is not glued to it and read back as garbage.
Status append_line_durably(std::string const& path, std::string_view line);

// Removes the file at `path`, if any, and flushes its folder. Failures are ignored.
void remove_file_durably(std::string const& path);

// Renames the file at `from` to `to` in the same folder (replacing nothing: fails when `to`
// exists) and flushes the folder.
Status move_aside(std::string const& from, std::string const& to);

// Removes the temporary files `replace_file_atomically` leaves beside `path` when the process
// dies before its rename.
void remove_leftover_temporaries(std::string const& path);

// The whole content of a regular file, or nothing when there is none or it cannot be read.
std::optional<std::string> read_whole_file(std::string const& path);

// The whole content of the file at `path`; nothing when it does not exist. Anything else that
// keeps it from being read (permissions, an I/O error, a folder or a link loop in its place) is a
// failure with the system's reason: a file that exists is never taken for an absent one.
Result<std::optional<std::string>> read_file_if_present(std::string const& path);

} // namespace dorven::platform

/*
 * Writes, appends, moves, removes and reads small files so that their content survives a kill or a
 * power cut. The writing functions return only after flushing the data to disk, and after a change
 * of name they also flush the folder, since a name is stored in the folder and not in the file.
 * Both appends share one routine, which measures the file first so that it can undo a partial
 * write. Errors travel as the system's text for errno, which is copied before clean-up calls can
 * overwrite it.
 */
#include "platform/atomic_file.hpp"

#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace dorven::platform {

namespace {

// A write may take only part of the bytes: if 4 of 10 are accepted, the next turn offers the
// remaining 6. On false, errno still holds the cause, which the callers report.
bool write_fully(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t const written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Shared by the writer and the clean-up, which recognises leftovers by it.
constexpr std::string_view temporary_suffix = ".tmp-";

// Flushes the folder entry of a file just created, renamed or removed.
void sync_parent_folder(std::filesystem::path const& file) {
    // A bare name such as "state.json" has no parent path, so the current folder is flushed.
    std::string const folder = file.has_parent_path() ? file.parent_path().string() : ".";
    int const descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

Status create_parent_folder(std::filesystem::path const& target) {
    if (!target.has_parent_path())
        return success();
    return create_directories(target.parent_path().string());
}

} // namespace

Status replace_file_atomically(std::string const& path, std::string_view bytes) {
    std::filesystem::path const target{path};
    if (Status created = create_parent_folder(target); !created)
        return created;
    // For "state.json" the pattern is "state.json.tmp-XXXXXX", whose six X mkostemp replaces in
    // place, hence the writable, null-terminated copy. Staying in the same folder keeps the rename
    // within one file system.
    std::string pattern = path + std::string{temporary_suffix} + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file with mode 0600.
    int const descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0)
        return Failure{system_error_text(errno)};
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete content.
    bool const written = write_fully(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    int const saved_errno = errno;
    ::close(descriptor);
    if (!written || ::rename(name.data(), path.c_str()) != 0) {
        // When the write succeeded, the rename is what failed and errno is its own; otherwise the
        // value saved before the close applies.
        int const cause = written ? errno : saved_errno;
        ::unlink(name.data());
        return Failure{system_error_text(cause)};
    }
    sync_parent_folder(target);
    return success();
}

namespace {

// `as_line`: `bytes` is one line; it starts on a line of its own when the file ends in the middle
// of one (an append cut short by a kill or a power cut, which no truncation undid), and ends with
// "\n".
Status append_at_end(std::string const& path, std::string_view bytes, bool as_line) {
    std::filesystem::path const target{path};
    if (Status created = create_parent_folder(target); !created)
        return created;
    int const descriptor =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return Failure{system_error_text(errno)};
    struct stat before {};
    // Without the former length a partial write could not be undone, so nothing is written when
    // this fails.
    bool const measured = ::fstat(descriptor, &before) == 0;
    std::string line;
    if (as_line) {
        // Starting from a newline means that an empty file, or a last byte that cannot be read,
        // adds no separator. With "a\nb" on disk and the line "c", "\nc\n" is appended.
        char last = '\n';
        if (measured && before.st_size > 0 &&
            ::pread(descriptor, &last, 1, before.st_size - 1) == 1 && last != '\n')
            line += '\n';
        line += bytes;
        line += '\n';
        // The view now points into `line`, which is declared outside this block so that it
        // outlives the write.
        bytes = line;
    }
    bool const written = measured && write_fully(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    // Saved before the truncation and the close, which may change errno.
    int const cause = errno;
    if (!written && measured)
        (void)::ftruncate(descriptor, before.st_size);
    ::close(descriptor);
    if (!written)
        return Failure{system_error_text(cause)};
    // A length of zero may mean that the open just created the file, so its folder entry needs
    // flushing too.
    if (before.st_size == 0)
        sync_parent_folder(target);
    return success();
}

} // namespace

Status append_durably(std::string const& path, std::string_view bytes) {
    return append_at_end(path, bytes, false);
}

Status append_line_durably(std::string const& path, std::string_view line) {
    return append_at_end(path, line, true);
}

void remove_file_durably(std::string const& path) {
    if (::unlink(path.c_str()) == 0)
        sync_parent_folder(std::filesystem::path{path});
}

Status move_aside(std::string const& from, std::string const& to) {
    struct stat existing {};
    // rename would silently replace an existing target, so its presence is checked first.
    if (::stat(to.c_str(), &existing) == 0)
        return Failure{"le fichier « " + to + " » existe déjà"};
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Failure{system_error_text(errno)};
    sync_parent_folder(std::filesystem::path{to});
    return success();
}

void remove_leftover_temporaries(std::string const& path) {
    std::filesystem::path const target{path};
    std::string const prefix = target.filename().string() + std::string{temporary_suffix};
    std::error_code error;
    std::filesystem::directory_iterator entries{
        target.has_parent_path() ? target.parent_path() : std::filesystem::path{"."}, error};
    if (error)
        return;
    for (auto const& entry : entries) {
        // Must not run during a replacement of the same path, whose live temporary file carries
        // this prefix too.
        if (entry.path().filename().string().starts_with(prefix))
            std::filesystem::remove(entry.path(), error);
    }
}

Result<std::optional<std::string>> read_file_if_present(std::string const& path) {
    // Without O_NONBLOCK a named pipe in place of the file would block the open.
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        if (errno == ENOENT)
            return std::optional<std::string>{};
        return Failure{system_error_text(errno)};
    }
    std::string content;
    // Also steers the loop below: once a reason is set, reading is skipped or stops, and every
    // path reaches the one close.
    std::string cause;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        cause = system_error_text(errno);
    else if (S_ISDIR(status.st_mode))
        cause = system_error_text(EISDIR);
    else if (!S_ISREG(status.st_mode))
        cause = "ce n'est pas un fichier ordinaire";
    std::array<char, 65536> buffer{};
    while (cause.empty()) {
        ssize_t const got = ::read(descriptor, buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got > 0)
            content.append(buffer.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            cause = system_error_text(errno);
    }
    ::close(descriptor);
    // Content read before an error is dropped, so a caller never receives a truncated file as a
    // whole one.
    if (!cause.empty())
        return Failure{cause};
    return std::optional<std::string>{std::move(content)};
}

std::optional<std::string> read_whole_file(std::string const& path) {
    auto content = read_file_if_present(path);
    if (!content)
        return std::nullopt;
    return std::move(content).value();
}

} // namespace dorven::platform

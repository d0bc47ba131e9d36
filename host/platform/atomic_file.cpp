#include "platform/atomic_file.hpp"

#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace dorven::platform {

namespace {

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

} // namespace

Status replace_file_atomically(std::string const& path, std::string_view bytes) {
    std::filesystem::path const target{path};
    if (target.has_parent_path()) {
        if (Status created = create_directories(target.parent_path().string()); !created)
            return created;
    }
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file with mode 0600.
    int const descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0)
        return Failure{system_error_text(errno)};
    bool const written = write_fully(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    int const saved_errno = errno;
    ::close(descriptor);
    if (!written || ::rename(name.data(), path.c_str()) != 0) {
        int const cause = written ? errno : saved_errno;
        ::unlink(name.data());
        return Failure{system_error_text(cause)};
    }
    return success();
}

std::optional<std::string> read_whole_file(std::string const& path) {
    std::ifstream file{path, std::ios::binary};
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return std::move(content).str();
}

} // namespace dorven::platform

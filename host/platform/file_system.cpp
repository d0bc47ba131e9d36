/*
 * Creates folders and writes files, turning system errors into a Status with the system's text.
 * Each errno is read right after the call that set it, before any clean-up can change it. Files
 * are written in place: the old content is gone once the file is opened, and a write that fails
 * midway leaves a partial file.
 */
#include "platform/file_system.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dorven::platform {

namespace {

// Closes the descriptor on every path out of write_file.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor const&) = delete;
    FileDescriptor& operator=(FileDescriptor const&) = delete;
    ~FileDescriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    int get() const { return m_descriptor; }

    // Closing can report a delayed write error (NFS, full disk), so it is checked once explicitly.
    int close() {
        int const result = ::close(m_descriptor);
        // Forgotten even when closing failed: Linux has released the number by then, and a second
        // close from the destructor could hit a descriptor another thread has just opened.
        m_descriptor = -1;
        return result;
    }

private:
    int m_descriptor;
};

} // namespace

std::string system_error_text(int error_number) {
    return std::generic_category().message(error_number);
}

Status create_directories(std::string const& path) {
    std::error_code error;
    // A folder that already exists is not an error, so repeated calls succeed.
    std::filesystem::create_directories(path, error);
    if (error)
        return Failure{error.message()};
    return success();
}

Status create_private_directory(std::string const& path) {
    if (auto created = create_directories(path); !created)
        return created;
    // Runs on an existing folder too, so looser permissions are tightened; the parents keep
    // theirs.
    if (::chmod(path.c_str(), S_IRWXU) != 0)
        return Failure{system_error_text(errno)};
    return success();
}

Status write_file(std::string const& path, std::string_view bytes) {
    FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (file.get() < 0)
        return Failure{system_error_text(errno)};
    while (!bytes.empty()) {
        ssize_t const written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Failure{system_error_text(errno)};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (file.close() != 0)
        return Failure{system_error_text(errno)};
    return success();
}

} // namespace dorven::platform

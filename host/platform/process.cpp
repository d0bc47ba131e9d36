#include "platform/process.hpp"

#include "platform/file_system.hpp"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere.

namespace dorven::platform {

namespace {

// Owns the spawn attributes so they are destroyed on every path.
class SpawnAttributes {
public:
    SpawnAttributes() { m_ok = ::posix_spawnattr_init(&m_attributes) == 0; }
    SpawnAttributes(SpawnAttributes const&) = delete;
    SpawnAttributes& operator=(SpawnAttributes const&) = delete;
    ~SpawnAttributes() {
        if (m_ok)
            ::posix_spawnattr_destroy(&m_attributes);
    }

    // The child starts with no blocked signals and default handlers for the signals a GUI process
    // commonly ignores or blocks in its threads, as a program started from a terminal would.
    posix_spawnattr_t const* configure() {
        if (!m_ok)
            return nullptr;
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGCHLD);
        ::posix_spawnattr_setsigmask(&m_attributes, &none);
        ::posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        return &m_attributes;
    }

private:
    posix_spawnattr_t m_attributes{};
    bool m_ok = false;
};

} // namespace

Status spawn_detached(std::vector<std::string> const& arguments) {
    if (arguments.empty())
        return Failure{system_error_text(EINVAL)};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    pid_t child = 0;
    // glibc reports a failed exec (program not found) as the return value, not in the child.
    int const error =
        ::posix_spawnp(&child, argv[0], nullptr, attributes.configure(), argv.data(), environ);
    if (error != 0)
        return Failure{system_error_text(error)};

    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return success();
}

Status open_with_default_application(std::string const& target) {
    return spawn_detached({"xdg-open", target});
}

} // namespace dorven::platform

/*
 * Checks how the user's folders follow from environment variables, and that work can run on a
 * thread with a chosen stack size. The environment belongs to the whole process, so each block
 * changes it through an object that puts the old values back at the end of its scope.
 */
#include "platform/environment.hpp"
#include "platform/thread.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pthread.h>

namespace dorven::platform {
namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    // A null value removes the variable for the duration of the scope.
    ScopedEnvironment(std::initializer_list<std::pair<char const*, char const*>> values) {
        for (auto const& [name, value] : values) {
            char const* previous = std::getenv(name);
            // Copied into a string, because the pointer from getenv may no longer be valid after
            // setenv. The name is kept as a pointer and must outlive this object, as literals do.
            m_saved.emplace_back(name,
                                 previous ? std::optional<std::string>{previous} : std::nullopt);
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // A variable that was absent before is removed again, not left empty.
        for (auto const& [name, value] : m_saved)
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

private:
    std::vector<std::pair<char const*, std::optional<std::string>>> m_saved;
};

TEST(UserFolders, FollowTheXdgRulesAndIgnoreRelativeOrEmptyValues) {
    {
        // The relative cache folder is ignored in favour of .cache under HOME, and the empty
        // documents folder counts as absent.
        ScopedEnvironment env{{"HOME", "/home/eleve"},
                              {"XDG_DATA_HOME", nullptr},
                              {"XDG_CACHE_HOME", "relatif"},
                              {"XDG_DOCUMENTS_DIR", ""}};
        auto const folders = read_user_folders();
        EXPECT_EQ(folders.home, "/home/eleve");
        EXPECT_EQ(folders.documents, std::nullopt);
        EXPECT_EQ(user_data_directory(), "/home/eleve/.local/share");
        EXPECT_EQ(user_cache_directory(), "/home/eleve/.cache");
    }
    {
        ScopedEnvironment env{
            {"HOME", nullptr}, {"XDG_DATA_HOME", "/data"}, {"XDG_DOCUMENTS_DIR", "/docs"}};
        auto const folders = read_user_folders();
        EXPECT_EQ(folders.home, std::nullopt);
        EXPECT_EQ(folders.documents, "/docs");
        EXPECT_EQ(folders.data_home, "/data");
    }
    {
        // Without either variable no data folder can be derived, but a temporary folder is still
        // given.
        ScopedEnvironment env{{"HOME", nullptr}, {"XDG_DATA_HOME", nullptr}};
        EXPECT_EQ(user_data_directory(), std::nullopt);
        EXPECT_FALSE(read_user_folders().temporary.empty());
    }
}

TEST(ThreadWithStack, RunsTheWorkOnAThreadWithTheRequestedStack) {
    constexpr std::size_t eight_mebibytes = 8 * 1024 * 1024;
    std::size_t stack = 0;
    bool other_thread = false;
    pthread_t const caller = ::pthread_self();
    // The work writes to local variables that are read right after the call, so the call must not
    // return before the work is over.
    auto const ran = run_on_thread_with_stack(eight_mebibytes, [&] {
        pthread_attr_t attributes;
        ::pthread_getattr_np(::pthread_self(), &attributes);
        ::pthread_attr_getstacksize(&attributes, &stack);
        ::pthread_attr_destroy(&attributes);
        other_thread = !::pthread_equal(caller, ::pthread_self());
    });
    ASSERT_TRUE(ran.ok());
    EXPECT_TRUE(other_thread);
    // At least, not exactly: the system may provide more than was requested.
    EXPECT_GE(stack, eight_mebibytes);
}

} // namespace
} // namespace dorven::platform

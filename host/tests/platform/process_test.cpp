#include "platform/process.hpp"

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace dorven::platform {
namespace {

// The children of this process, by state: still running, or ended but not reaped (zombies).
struct Children {
    int running = 0;
    int zombies = 0;
};

Children children_of_this_process() {
    Children children;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = ::readdir(proc)) {
        std::ifstream stat(std::string{"/proc/"} + entry->d_name + "/stat");
        std::string pid, name, state, parent;
        if (!(stat >> pid >> name >> state >> parent) || parent != std::to_string(::getpid()))
            continue;
        if (state == "Z")
            ++children.zombies;
        else
            ++children.running;
    }
    ::closedir(proc);
    return children;
}

TEST(SpawnDetached, ReapsTheChildWithoutWaitingForIt) {
    ASSERT_TRUE(spawn_detached({"sh", "-c", "exit 3"}).ok());
    ASSERT_TRUE(spawn_detached({"true"}).ok());
    // Both children end at once; the check is meaningful only once they have ended, so wait until
    // none is left at all: a child that ended but stays a zombie keeps the loop waiting.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Children left = children_of_this_process();
    while ((left.running > 0 || left.zombies > 0) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = children_of_this_process();
    }
    EXPECT_EQ(left.running, 0) << "the children did not end in time";
    EXPECT_EQ(left.zombies, 0);
}

TEST(SpawnDetached, PassesArgumentsWithoutAShell) {
    char directory[] = "/tmp/dorven-spawn-XXXXXX";
    ASSERT_NE(::mkdtemp(directory), nullptr);
    std::string const target = std::string{directory} + "/$(touch injected); x";
    ASSERT_TRUE(spawn_detached({"touch", target}).ok());
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::access(target.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::access(target.c_str(), F_OK), 0);
    EXPECT_NE(::access("injected", F_OK), 0);
    std::filesystem::remove_all(directory);
}

TEST(SpawnDetached, ReportsAProgramThatDoesNotExist) {
    auto const started = spawn_detached({"dorven-programme-absent"});
    ASSERT_FALSE(started.ok());
    EXPECT_FALSE(started.error().empty());
}

} // namespace
} // namespace dorven::platform

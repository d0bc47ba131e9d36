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

// Children of this process that have ended but were not reaped.
int zombie_children() {
    int zombies = 0;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = ::readdir(proc)) {
        std::ifstream stat(std::string{"/proc/"} + entry->d_name + "/stat");
        std::string pid, name, state, parent;
        if (!(stat >> pid >> name >> state >> parent))
            continue;
        if (state == "Z" && parent == std::to_string(::getpid()))
            ++zombies;
    }
    ::closedir(proc);
    return zombies;
}

TEST(SpawnDetached, ReapsTheChildWithoutWaitingForIt) {
    ASSERT_TRUE(spawn_detached({"sh", "-c", "exit 3"}).ok());
    ASSERT_TRUE(spawn_detached({"true"}).ok());
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The children end at once; give the reaping threads a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (zombie_children() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(zombie_children(), 0);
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

#include "platform/atomic_file.hpp"
#include "platform/file_system.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dorven::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes the chosen name over the X characters, so it needs a modifiable string.
        // If it fails, m_path stays empty, which the tests check before they use it.
        std::string pattern = (fs::temp_directory_path() / "dorven-platform-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    // A copy would delete the folder while the other object still uses it.
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;
    ~TemporaryFolder() {
        // With an error code remove_all reports failures there instead of throwing filesystem
        // errors out of the destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    fs::path const& path() const { return m_path; }

private:
    fs::path m_path;
};

mode_t permissions_of(fs::path const& path) {
    // Zeroed, so a failed stat yields 0, which matches no expected permission.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::vector<std::string> names_in(fs::path const& folder) {
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(PrivateDirectory, IsOpenToItsOwnerOnlyWhetherNewOrAlreadyThere) {
    TemporaryFolder root;
    ASSERT_FALSE(root.path().empty());
    fs::path const fresh = root.path() / "a" / "b";
    fs::path const existing = root.path() / "existing";
    // Opened to 0755 explicitly, since the umask affects the mode at creation; the call under test
    // then has to tighten it to 0700.
    fs::create_directory(existing);
    ::chmod(existing.c_str(), 0755);
    for (fs::path const& folder : {fresh, existing}) {
        Status const created = create_private_directory(folder.string());
        ASSERT_TRUE(created.ok()) << created.error();
        EXPECT_EQ(permissions_of(folder), 0700U) << folder;
    }
}

TEST(AtomicReplace, WritesAFileReadableByItsOwnerOnlyAndReplacesItWhole) {
    TemporaryFolder root;
    ASSERT_FALSE(root.path().empty());
    // The folder dossier does not exist yet, so the first replace has to create it.
    fs::path const file = root.path() / "dossier" / "etat.json";
    // Longer than the second text, so bytes left over from writing in place would show.
    ASSERT_TRUE(replace_file_atomically(file.string(), "premier contenu plus long").ok());
    ASSERT_TRUE(replace_file_atomically(file.string(), "second").ok());
    EXPECT_EQ(read_whole_file(file.string()), "second");
    EXPECT_EQ(permissions_of(file), 0600U);
    EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{"etat.json"});
}

TEST(AtomicReplace, FailedReplaceLeavesNoTemporaryFileBehind) {
    TemporaryFolder root;
    ASSERT_FALSE(root.path().empty());
    // A non-empty folder where the file should go: the final rename cannot replace it.
    fs::path const target = root.path() / "etat.json";
    fs::create_directories(target / "occupe");
    Status const replaced = replace_file_atomically(target.string(), "contenu");
    EXPECT_FALSE(replaced.ok());
    EXPECT_FALSE(replaced.error().empty());
    // Only the original folder remains, and its content is checked next.
    EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"etat.json"});
    EXPECT_TRUE(fs::is_directory(target / "occupe"));
}

// Only a file that is not there reads as absent; one that exists and cannot be read is a failure,
// so that it is never taken for a fresh start and overwritten. (Permissions do not stop root, a
// folder or a link loop does.)
TEST(ReadFileIfPresent, TellsAMissingFileFromOneThatCannotBeRead) {
    TemporaryFolder folder;
    fs::path const file = folder.path() / "etat";
    EXPECT_EQ(read_file_if_present(file.string()).value(), std::nullopt);
    std::ofstream{file} << "contenu";
    EXPECT_EQ(read_file_if_present(file.string()).value(), "contenu");

    fs::path const empty = folder.path() / "vide";
    std::ofstream{empty}.close();
    EXPECT_EQ(read_file_if_present(empty.string()).value(), "");

    fs::create_directories(folder.path() / "dossier");
    fs::create_symlink("boucle", folder.path() / "boucle");
    for (char const* const name : {"dossier", "boucle"}) {
        SCOPED_TRACE(name);
        auto const read = read_file_if_present((folder.path() / name).string());
        ASSERT_FALSE(read.ok());
        EXPECT_FALSE(read.error().empty());
    }
}

} // namespace
} // namespace dorven::platform

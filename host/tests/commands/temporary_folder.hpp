/*
 * Gives a test a folder of its own that lasts as long as the object, and a helper to read back
 * what was written there.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace dorven::test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dorven-test-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the path is kept
        // only after it succeeds.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;
    ~TemporaryFolder() {
        // The overload with an error code is used because a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string path() const { return m_path.string(); }
    std::filesystem::path operator/(std::string const& child) const { return m_path / child; }

private:
    std::filesystem::path m_path;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
inline std::string read_file(std::filesystem::path const& path) {
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

} // namespace dorven::test_support

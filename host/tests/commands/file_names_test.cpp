/*
 * Checks the cleaning of names received from the page before they become part of a path, with one
 * table of cases for both file and folder names.
 */
#include "commands/file_names.hpp"

#include <gtest/gtest.h>

namespace dorven::commands {
namespace {

struct Sanitising {
    std::string_view name;
    std::string_view fallback;
    std::string_view expected;
};

TEST(FileNames, KeepOnlySafeCharactersAndFallBackWhenNothingUsableRemains) {
    // Unsafe characters become "_" first, then dots and spaces are trimmed from the ends. The
    // fallback replaces the whole name when nothing remains or when ".." is still inside:
    // "a..b.pdf" is dropped rather than repaired. A "_" counts as usable, so "?*:" gives "___"
    // while three spaces give the fallback.
    Sanitising const cases[] = {
        {"rapport:final?.pdf", default_file_name, "rapport_final_.pdf"},
        {"Bilan 2026_T1-v2.csv", default_file_name, "Bilan 2026_T1-v2.csv"},
        {"élève.pdf", default_file_name, "_l_ve.pdf"}, // one "_" per character, not per byte
        {"a\\b/c.pdf", default_file_name, "a_b_c.pdf"},
        {"tab\there.pdf", default_file_name, "tab_here.pdf"},
        {".notes.csv", default_file_name, "notes.csv"},
        {"  rapport.pdf  ", default_file_name, "rapport.pdf"},
        {"rapport.pdf...", default_file_name, "rapport.pdf"},
        // "../../x.pdf" becomes "_.._x.pdf", which still holds "..".
        {"../../x.pdf", default_file_name, "document-dorven.pdf"},
        {"a..b.pdf", default_file_name, "document-dorven.pdf"},
        {"...", default_file_name, "document-dorven.pdf"},
        {"", default_file_name, "document-dorven.pdf"},
        {"DORVEN Preparation Bac Pro", default_folder_name, "DORVEN Preparation Bac Pro"},
        {"?*:", default_folder_name, "___"},
        {"   ", default_folder_name, "DORVEN"},
        {"", default_folder_name, "DORVEN"},
        {"/", default_folder_name, "_"},
    };
    for (auto const& [name, fallback, expected] : cases)
        EXPECT_EQ(sanitize_file_name(name, fallback), expected) << name;
}

} // namespace
} // namespace dorven::commands

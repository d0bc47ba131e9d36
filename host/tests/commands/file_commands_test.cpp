/*
 * Exercises saving a file and opening an external address, without going through the command
 * bridge. Both receive their opener as an argument, so a recorder stands in for the real program
 * and can be told to fail. Saving is checked against a temporary home, from decoding to the file
 * on disk. The two commands treat a failed opening differently: saving still succeeds, whereas
 * opening an address reports it.
 */
#include "commands/file_commands.hpp"

#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace dorven::commands {
namespace {

namespace fs = std::filesystem;
using dorven::test_support::read_file;
using dorven::test_support::TemporaryFolder;

// Records what would have been handed to xdg-open.
struct RecordingOpener {
    std::vector<std::string> opened;
    // Success unless a test replaces it before the command runs.
    Status answer = success();

    ExternalOpener opener() {
        // The callback refers to this recorder, which must outlive it. The target is recorded
        // before the answer is given, so failed attempts are counted too.
        return [this](std::string const& target) {
            opened.push_back(target);
            return answer;
        };
    }
};

// Fixes the application folder, so that a test states only the name, the content and whether to
// open the file.
FichierLocal fichier(std::string nom, std::string base64, bool ouvrir = false) {
    return {"DORVEN Preparation Bac Pro", std::move(nom), std::move(base64), ouvrir};
}

class FileSaving : public ::testing::Test {
protected:
    // Declared first, because the folders and the expected path below are built from it.
    TemporaryFolder home;
    platform::UserFolders folders{std::nullopt, home.path(), std::nullopt, "/tmp"};
    RecordingOpener recorder;
    fs::path const folder = home / "Documents/DORVEN Preparation Bac Pro";
};

TEST_F(FileSaving, WritesTheDecodedFileUnderDocumentsAndAnswersItsPath) {
    // The ":" and the "?" each become "_". The line break inside the base64 text is skipped:
    // "JVBE" gives "%PD" and "Ri0x" gives "F-1".
    auto const saved = enregistrer_fichier_local(fichier("rapport:final?.pdf", "JVBE\nRi0x"),
                                                 folders, recorder.opener());
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved.value(), (folder / "rapport_final_.pdf").string());
    EXPECT_EQ(read_file(saved.value()), "%PDF-1");
    EXPECT_TRUE(recorder.opened.empty());
}

TEST_F(FileSaving, SavingTwiceUnderTheSameNameReplacesTheFirstFile) {
    // The first content, "premier contenu long", is longer than the second, so bytes left over
    // from it would show in the final comparison.
    ASSERT_TRUE(enregistrer_fichier_local(fichier("notes.csv", "cHJlbWllciBjb250ZW51IGxvbmc="),
                                          folders, recorder.opener())
                    .ok());
    auto const second =
        enregistrer_fichier_local(fichier("notes.csv", "c2Vjb25k"), folders, recorder.opener());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(read_file(second.value()), "second");
}

TEST_F(FileSaving, InvalidContentFailsBeforeAnythingIsCreated) {
    // The "-" is outside the standard base64 alphabet. Decoding comes before any folder is
    // created, which the missing Documents folder confirms.
    auto const saved =
        enregistrer_fichier_local(fichier("a.pdf", "JVBE-Ri0x"), folders, recorder.opener());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "Caractère base64 invalide");
    EXPECT_FALSE(fs::exists(home / "Documents"));
}

TEST_F(FileSaving, AFolderThatCannotBeCreatedIsReported) {
    // A plain file where the Documents folder should be: no permission trick, so it holds as root.
    std::ofstream(home / "Documents") << "x";
    auto const saved =
        enregistrer_fichier_local(fichier("a.pdf", "eA=="), folders, recorder.opener());
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().starts_with("Création dossier impossible : ")) << saved.error();
    // Some cause must follow the fixed prefix, but its text depends on the system and is not
    // compared.
    EXPECT_GT(saved.error().size(), std::string{"Création dossier impossible : "}.size());
}

TEST_F(FileSaving, AFileThatCannotBeWrittenIsReported) {
    // A directory takes the place of the file. The parent folder then exists, so the failure comes
    // from the write and not from creating the folder.
    fs::create_directories(folder / "a.pdf");
    auto const saved =
        enregistrer_fichier_local(fichier("a.pdf", "eA=="), folders, recorder.opener());
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().starts_with("Écriture fichier impossible : ")) << saved.error();
}

TEST_F(FileSaving, OpensTheFileAfterwardsAndStillSucceedsWhenOpeningFails) {
    recorder.answer = Failure{"No such file or directory"};
    // The name ".." leaves nothing usable, so the default file name is taken. The file is already
    // written when opening fails, and its path is still the answer.
    auto const saved =
        enregistrer_fichier_local(fichier("..", "eA==", true), folders, recorder.opener());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), (folder / "document-dorven.pdf").string());
    EXPECT_EQ(recorder.opened, std::vector<std::string>{saved.value()});
}

TEST(DocumentsBase, PrefersTheDocumentsFolderThenHomeThenDataThenTemporary) {
    using platform::UserFolders;
    struct Case {
        UserFolders folders;
        std::string expected;
    };
    // Each row removes the best remaining choice. "Documents" is added only to the home folder;
    // the data and temporary folders are used as they are.
    Case const cases[] = {
        {{"/docs", "/home/eleve", "/data", "/tmp"}, "/docs"},
        {{std::nullopt, "/home/eleve", "/data", "/tmp"}, "/home/eleve/Documents"},
        {{std::nullopt, std::nullopt, "/data", "/tmp"}, "/data"},
        {{std::nullopt, std::nullopt, std::nullopt, "/var/tmp"}, "/var/tmp"},
    };
    for (auto const& [folders, expected] : cases)
        EXPECT_EQ(documents_base(folders), expected);
}

TEST(ExternalOpening, AllowsOnlyTheClickToChatPrefix) {
    struct Case {
        char const* url;
        bool allowed;
    };
    Case const cases[] = {
        {"https://wa.me/", true},
        {"https://wa.me/22890000000?text=Bonjour", true},
        {"https://wa.me", false},
        {"HTTPS://WA.ME/22890000000", false},
        {"http://wa.me/22890000000", false},
        {"https://wa.me.example.org/", false},
        {"https://example.org/https://wa.me/", false},
        {" https://wa.me/", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (auto const& [url, allowed] : cases) {
        // A fresh recorder for each address, so the count below is 1 when allowed and 0 when
        // refused.
        RecordingOpener recorder;
        auto const opened = ouvrir_url_externe(url, recorder.opener());
        EXPECT_EQ(opened.ok(), allowed) << url;
        EXPECT_EQ(recorder.opened.size(), allowed ? 1U : 0U) << url;
    }
}

TEST(ExternalOpening, ReportsAProgramThatCannotBeStarted) {
    RecordingOpener recorder;
    // Nothing else was achieved here, so unlike saving, the opener's failure becomes the command's
    // own, with a prefix before its cause.
    recorder.answer = Failure{"No such file or directory"};
    auto const opened = ouvrir_url_externe("https://wa.me/?text=x", recorder.opener());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "Ouverture externe impossible : No such file or directory");
}

} // namespace
} // namespace dorven::commands

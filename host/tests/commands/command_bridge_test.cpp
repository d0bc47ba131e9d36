/*
 * Checks the command dispatcher from the page's side: a command name and JSON text go in, and a
 * JSON value or an exact French error text comes out. The fixture replaces the desktop with a
 * temporary home folder and a list of opened targets, so the tests can verify side effects as well
 * as answers. Refusal cases are tables of command, arguments and expected message, run through one
 * loop. Reminder tests install their own notifier on the context to capture what would be shown.
 */
#include "commands/command_bridge.hpp"

#include "lan/wifi_runtime.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace dorven::commands {
namespace {

using nlohmann::json;

// `context` is declared last because its initialiser uses the members above it: they are built
// before it and destroyed after it. Each test gets a new fixture, so `opened` and the home folder
// start out empty.
class CommandBridge : public ::testing::Test {
protected:
    CommandBridge()
        : context{wifi, assets,
                  [this] {
                      // Only the home folder is given, with no dedicated documents folder, which
                      // is why the saving test expects its file under "Documents" inside the
                      // temporary home.
                      return platform::UserFolders{std::nullopt, home.path(), std::nullopt, "/tmp"};
                  },
                  [this](std::string const& target) {
                      // Records the target instead of launching anything, and reports success so
                      // that the command carries on.
                      opened.push_back(target);
                      return success();
                  }} {}

    // Serialises the arguments first, so each call also goes through the dispatcher's own JSON
    // parsing, as a call from the page does.
    Result<json> call(std::string_view name, json const& arguments) {
        return dispatch_command(name, arguments.dump(), context);
    }

    // No state folder: the LAN commands must not touch the real user's files.
    lan::WifiRuntime wifi{lan::RuntimeOptions{}};
    assets::AssetTable assets{{}};
    test_support::TemporaryFolder home;
    std::vector<std::string> opened;
    CommandContext context;
};

// One refused call: `message` is compared in full, so any change to the wording of an error must
// be made here too.
struct Refusal {
    char const* command;
    json arguments;
    char const* message;
};

// Takes `object` by value, so the shared base stays intact between cases. Keys in `changes`
// replace existing ones or are added: a base holding "a.pdf" as nomFichier, updated with 3, yields
// 3 and keeps its other keys.
json with(json object, json const& changes) {
    object.update(changes);
    return object;
}

TEST_F(CommandBridge, RefusesUnknownCommandsAndBadArgumentsBeforeRunning) {
    // Complete except for ouvrirApres, so it serves as it stands for the missing-argument case and
    // as the base for the wrong-type cases.
    json const fichier = {{"dossierApp", "D"}, {"nomFichier", "a.pdf"}, {"contenuBase64", "eA=="}};
    // Command and argument names are case-sensitive: the upper-case command is unknown, and "URL"
    // does not count as "url". The port cases cover each way of missing an integer from 0 to
    // 65535: 70000 is too large, -1 too small, 47820.5 not whole, and "47820" a text that is not
    // converted. A null token counts as present but of the wrong type, unlike an absent one.
    Refusal const cases[] = {
        {"supprimer_tout", json::object(), "Commande inconnue : supprimer_tout"},
        {"ENREGISTRER_FICHIER_LOCAL", json::object(),
         "Commande inconnue : ENREGISTRER_FICHIER_LOCAL"},
        {"enregistrer_fichier_local", fichier,
         "Commande enregistrer_fichier_local : argument « ouvrirApres » manquant"},
        {"enregistrer_fichier_local", with(fichier, {{"ouvrirApres", "true"}}),
         "Commande enregistrer_fichier_local : argument « ouvrirApres » invalide (booléen "
         "attendu)"},
        {"enregistrer_fichier_local", with(fichier, {{"ouvrirApres", false}, {"nomFichier", 3}}),
         "Commande enregistrer_fichier_local : argument « nomFichier » invalide (texte attendu)"},
        {"ouvrir_url_externe",
         {{"URL", "https://wa.me/"}},
         "Commande ouvrir_url_externe : argument « url » manquant"},
        {"demarrer_serveur_wifi",
         {{"port", 70000}, {"snapshotJson", "{}"}},
         "Commande demarrer_serveur_wifi : argument « port » invalide (entier de 0 à 65535 "
         "attendu)"},
        {"demarrer_serveur_wifi",
         {{"port", "47820"}, {"snapshotJson", "{}"}},
         "Commande demarrer_serveur_wifi : argument « port » invalide (entier de 0 à 65535 "
         "attendu)"},
        {"demarrer_serveur_wifi",
         {{"port", -1}, {"snapshotJson", "{}"}},
         "Commande demarrer_serveur_wifi : argument « port » invalide (entier de 0 à 65535 "
         "attendu)"},
        {"demarrer_serveur_wifi",
         {{"port", 47820.5}, {"snapshotJson", "{}"}},
         "Commande demarrer_serveur_wifi : argument « port » invalide (entier de 0 à 65535 "
         "attendu)"},
        {"demarrer_serveur_wifi",
         {{"port", 47820}},
         "Commande demarrer_serveur_wifi : argument « snapshotJson » manquant"},
        {"maj_snapshot_wifi",
         {{"snapshotJson", json::object()}},
         "Commande maj_snapshot_wifi : argument « snapshotJson » invalide (texte attendu)"},
        {"revoquer_session_wifi", json::object(),
         "Commande revoquer_session_wifi : argument « token » manquant"},
        {"revoquer_session_wifi",
         {{"token", nullptr}},
         "Commande revoquer_session_wifi : argument « token » invalide (texte attendu)"},
        {"etat_serveur_wifi", json::array(),
         "Commande etat_serveur_wifi : les arguments doivent former un objet JSON"},
    };
    for (auto const& [command, arguments, message] : cases) {
        auto const answer = call(command, arguments);
        ASSERT_FALSE(answer.ok()) << command << " " << arguments;
        EXPECT_EQ(answer.error(), message);
    }
    // A refusal must come before any effect: nothing was opened, and the refused saves did not
    // even create the folder.
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(home / "Documents"));
}

TEST_F(CommandBridge, ArgumentTextThatIsNotJsonIsRefused) {
    // Calls the dispatcher directly, because call() serialises a json value and so cannot produce
    // malformed text. The message is the same as for valid JSON that is not an object.
    auto const answer = dispatch_command("etat_serveur_wifi", "{not json", context);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(),
              "Commande etat_serveur_wifi : les arguments doivent former un objet JSON");
}

TEST_F(CommandBridge, SavingAnswersThePathAsAString) {
    auto const answer =
        call("enregistrer_fichier_local", {{"dossierApp", "DORVEN Preparation Bac Pro"},
                                           {"nomFichier", "bilan.csv"},
                                           {"contenuBase64", "YSxi"},
                                           {"ouvrirApres", true}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    // "YSxi" is base64 for the three bytes "a,b". With ouvrirApres true, the path answered to the
    // page, the file on disk and the target handed to the opener must all agree.
    auto const path = (home / "Documents/DORVEN Preparation Bac Pro/bilan.csv").string();
    EXPECT_EQ(answer.value(), json(path));
    EXPECT_EQ(test_support::read_file(path), "a,b");
    EXPECT_EQ(opened, std::vector<std::string>{path});
}

TEST_F(CommandBridge, CommandErrorsAreAnsweredAsTheirFrenchText) {
    auto const refused = call("ouvrir_url_externe", {{"url", "https://exemple.fr/"}});
    ASSERT_FALSE(refused.ok());
    // Only the start of the message is fixed here, leaving the rest of the explanation free to
    // change.
    EXPECT_TRUE(refused.error().starts_with("Ouverture refusée")) << refused.error();

    auto const allowed = call("ouvrir_url_externe", {{"url", "https://wa.me/?text=Bonjour"}});
    ASSERT_TRUE(allowed.ok());
    EXPECT_EQ(allowed.value(), json(nullptr));
    // A single entry proves both halves: the allowed address was passed on unchanged, and the
    // refused one never reached the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://wa.me/?text=Bonjour"});
}

TEST_F(CommandBridge, LanCommandsAnswerJsonTextsOrNull) {
    auto const etat = call("etat_serveur_wifi", json::object());
    ASSERT_TRUE(etat.ok());
    ASSERT_TRUE(etat.value().is_string());
    // The answer is a JSON string that itself contains JSON, so it is parsed a second time before
    // its fields can be read.
    auto const status = json::parse(etat.value().get<std::string>());
    EXPECT_EQ(status["actif"], false);

    auto const mutations = call("tirer_mutations_wifi", json::object());
    ASSERT_TRUE(mutations.ok());
    EXPECT_TRUE(json::parse(mutations.value().get<std::string>()).contains("mutations"));

    // Stopping a server that was never started is not an error, and neither is revoking an unknown
    // token below: both answer null.
    EXPECT_EQ(call("arreter_serveur_wifi", json::object()).value(), json(nullptr));
    // Extra arguments are ignored, as the page may send more than a command reads.
    EXPECT_EQ(call("revoquer_session_wifi", {{"token", "inconnu"}, {"raison", "test"}}).value(),
              json(nullptr));
}

} // namespace
} // namespace dorven::commands

namespace dorven::commands {
namespace {

// A valid reminder with the given fields replaced, so each refusal case differs from an accepted
// one by a single field.
json rappel(json const& changes = json::object()) {
    json valeurs = {{"cle", "seance-s1-2026-12-15-960"},
                    {"titre", "Séance à 16h : Physique"},
                    {"corps", "Fiche de synthèse · 1 h 30"},
                    {"jour", "2026-12-15"}};
    valeurs.update(changes);
    return valeurs;
}

TEST_F(CommandBridge, AReminderReachesTheDesktopNotifierAsSent) {
    std::vector<Rappel> montres;
    // The lambda holds a reference to the local list, which is enough because no command runs
    // after the test body ends.
    context.notifier = [&montres](Rappel const& r) { montres.push_back(r); };
    auto const answer = call("envoyer_rappel", rappel());
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer.value(), json(nullptr));
    ASSERT_EQ(montres.size(), 1U);
    EXPECT_EQ(montres[0].cle, "seance-s1-2026-12-15-960");
    EXPECT_EQ(montres[0].titre, "Séance à 16h : Physique");
    EXPECT_EQ(montres[0].corps, "Fiche de synthèse · 1 h 30");
    EXPECT_EQ(montres[0].jour, "2026-12-15");
}

TEST_F(CommandBridge, AReminderWithoutANotificationServiceIsDroppedQuietly) {
    // The fixture leaves the notifier unset, so this call finds nobody to show the reminder and
    // must still succeed.
    auto const answer = call("envoyer_rappel", rappel());
    ASSERT_TRUE(answer.ok()) << answer.error();
}

TEST_F(CommandBridge, AMalformedReminderIsRefusedAndNeverShown) {
    std::vector<Rappel> montres;
    context.notifier = [&montres](Rappel const& r) { montres.push_back(r); };
    // The first day contains a quote that would close the script string the notification handler
    // builds around it. The body is one character over the limit, to pin the boundary. The numeric
    // day fails the argument type check, hence the "Commande" prefix where the other messages
    // begin with "Rappel refusé".
    Refusal const cases[] = {
        {"envoyer_rappel", rappel({{"jour", "2026-12-15'); alert(1); ('"}}),
         "Rappel refusé : jour attendu au format AAAA-MM-JJ."},
        {"envoyer_rappel", rappel({{"jour", "15/12/2026"}}),
         "Rappel refusé : jour attendu au format AAAA-MM-JJ."},
        {"envoyer_rappel", rappel({{"titre", ""}}), "Rappel refusé : titre vide ou trop long."},
        {"envoyer_rappel", rappel({{"cle", ""}}), "Rappel refusé : identifiant vide ou trop long."},
        {"envoyer_rappel", rappel({{"corps", std::string(rappel_max_corps + 1, 'a')}}),
         "Rappel refusé : texte trop long."},
        {"envoyer_rappel", rappel({{"jour", 20261215}}),
         "Commande envoyer_rappel : argument « jour » invalide (texte attendu)"},
    };
    for (auto const& [command, arguments, message] : cases) {
        auto const answer = call(command, arguments);
        ASSERT_FALSE(answer.ok()) << arguments;
        EXPECT_EQ(answer.error(), message);
    }
    // The notifier was installed throughout, so an empty list shows that each refusal happened
    // before it was called.
    EXPECT_TRUE(montres.empty());
}

} // namespace
} // namespace dorven::commands

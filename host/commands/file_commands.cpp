/*
 * Saves files sent by the page under the user's folders and passes permitted addresses to the
 * desktop. A save cleans both names and decodes the content, then creates the folder, writes the
 * file and opens it if asked. The opener comes from the caller, so nothing here starts a program
 * directly.
 */
#include "commands/file_commands.hpp"

#include "commands/base64.hpp"
#include "commands/file_names.hpp"
#include "core/text.hpp"
#include "platform/file_system.hpp"

namespace dorven::commands {

std::string documents_base(platform::UserFolders const& folders) {
    if (folders.documents)
        return *folders.documents;
    // This path is only composed, not checked; the save calls create_directories before it writes.
    if (folders.home)
        return *folders.home + "/Documents";
    if (folders.data_home)
        return *folders.data_home;
    return folders.temporary;
}

Result<std::string> enregistrer_fichier_local(FichierLocal const& fichier,
                                              platform::UserFolders const& folders,
                                              ExternalOpener const& open) {
    // Cleaning turns each slash into "_", so either name stays a single path component: "../notes"
    // becomes "_notes".
    std::string const dossier = sanitize_file_name(fichier.dossier_app, default_folder_name);
    std::string const nom = sanitize_file_name(fichier.nom_fichier, default_file_name);
    auto contenu = decode_base64(fichier.contenu_base64);
    if (!contenu)
        return contenu.failure();

    std::string const folder = documents_base(folders) + "/" + dossier;
    if (auto created = platform::create_directories(folder); !created)
        return Failure{"Création dossier impossible : " + created.error()};
    std::string const path = folder + "/" + nom;
    if (auto written = platform::write_file(path, contenu.value()); !written)
        return Failure{"Écriture fichier impossible : " + written.error()};

    if (fichier.ouvrir_apres)
        (void)open(path);
    // The file was written under the exact path; only the answer is repaired, since a base folder
    // may hold bytes that are not valid UTF-8.
    return utf8_lossy(path);
}

bool external_address_allowed(std::string_view url) {
    // The prefix ends with a slash, so a longer host name that starts with the same letters does
    // not match.
    return url.starts_with(whatsapp_prefix);
}

Status ouvrir_url_externe(std::string const& url, ExternalOpener const& open) {
    if (!external_address_allowed(url))
        return Failure{"Ouverture refusée : seule l'ouverture de WhatsApp demandée par "
                       "l'utilisateur est autorisée."};
    if (auto opened = open(url); !opened)
        return Failure{"Ouverture externe impossible : " + opened.error()};
    return success();
}

} // namespace dorven::commands

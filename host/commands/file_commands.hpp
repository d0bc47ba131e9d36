#pragma once

#include "core/result.hpp"
#include "platform/environment.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace dorven::commands {

// Hands a saved file or an allowed address to the desktop; replaced by a recorder in tests.
using ExternalOpener = std::function<Status(std::string const& target)>;

struct FichierLocal {
    std::string dossier_app;
    std::string nom_fichier;
    std::string contenu_base64;
    bool ouvrir_apres = false;
};

// WhatsApp's click-to-chat prefix; the page builds its addresses on the same one.
inline constexpr std::string_view whatsapp_prefix = "https://wa.me/";

// The folder that receives saved files: $XDG_DOCUMENTS_DIR, else $HOME/Documents, else
// $XDG_DATA_HOME, else the temporary folder.
std::string documents_base(platform::UserFolders const& folders);

// Writes the decoded content to {base}/{folder}/{file}, replacing a file of the same name, and
// answers its full path. The content is decoded before anything is created on disk. A failure to
// open the file afterwards is ignored: the file is saved.
Result<std::string> enregistrer_fichier_local(FichierLocal const& fichier,
                                              platform::UserFolders const& folders,
                                              ExternalOpener const& open);

// Only addresses that begin, byte for byte, with the click-to-chat prefix are allowed.
bool external_address_allowed(std::string_view url);

// Opens an allowed address; anything else is refused without starting a program.
Status ouvrir_url_externe(std::string const& url, ExternalOpener const& open);

} // namespace dorven::commands

/*
 * Routes a command name and its JSON arguments to the matching handler through a fixed table.
 * dispatch_command parses the arguments, and the handler then extracts what it needs, returning at
 * the first missing or mistyped one before the operation itself is called. Handlers keep no state
 * of their own: the LAN server state, the assets and the desktop callbacks come from the
 * CommandContext passed to each call. The answer overloads convert most operation results into the
 * JSON reply.
 */
#include "commands/command_bridge.hpp"

#include "commands/command_arguments.hpp"
#include "lan/lan_commands.hpp"

#include <array>
#include <utility>

namespace dorven::commands {

namespace {

using nlohmann::json;
using Handler = Result<json> (*)(CommandArguments const&, CommandContext&);

// Turns the result of a command into the bridge's answer: a string, or null when there is nothing
// to return.
Result<json> answer(Result<std::string> result) {
    if (!result)
        return result.failure();
    // The text is wrapped as a JSON string, not parsed: a result that is itself JSON text reaches
    // the page as a string.
    return json(std::move(result.value()));
}

Result<json> answer(Status const& result) {
    if (!result)
        return result.failure();
    return json(nullptr);
}

Result<json> enregistrer_fichier_local(CommandArguments const& args, CommandContext& context) {
    auto dossier = args.text("dossierApp");
    if (!dossier)
        return dossier.failure();
    auto nom = args.text("nomFichier");
    if (!nom)
        return nom.failure();
    auto contenu = args.text("contenuBase64");
    if (!contenu)
        return contenu.failure();
    auto ouvrir = args.boolean("ouvrirApres");
    if (!ouvrir)
        return ouvrir.failure();
    FichierLocal fichier{
        .dossier_app = std::move(dossier.value()),
        .nom_fichier = std::move(nom.value()),
        .contenu_base64 = std::move(contenu.value()),
        .ouvrir_apres = ouvrir.value(),
    };
    // The qualifier selects the file command of the enclosing namespace instead of this handler of
    // the same name. The user folders are asked for on each save, not kept from an earlier one.
    return answer(
        commands::enregistrer_fichier_local(fichier, context.user_folders(), context.open));
}

Result<json> ouvrir_url_externe(CommandArguments const& args, CommandContext& context) {
    auto url = args.text("url");
    if (!url)
        return url.failure();
    return answer(commands::ouvrir_url_externe(url.value(), context.open));
}

Result<json> demarrer_serveur_wifi(CommandArguments const& args, CommandContext& context) {
    auto port = args.port("port");
    if (!port)
        return port.failure();
    auto snapshot = args.text("snapshotJson");
    if (!snapshot)
        return snapshot.failure();
    return answer(
        lan::demarrer_serveur_wifi(context.wifi, context.assets, port.value(), snapshot.value()));
}

Result<json> arreter_serveur_wifi(CommandArguments const&, CommandContext& context) {
    lan::arreter_serveur_wifi(context.wifi);
    // The reply is null even if no server was running.
    return json(nullptr);
}

Result<json> etat_serveur_wifi(CommandArguments const&, CommandContext& context) {
    return json(lan::etat_serveur_wifi(context.wifi));
}

Result<json> maj_snapshot_wifi(CommandArguments const& args, CommandContext& context) {
    auto snapshot = args.text("snapshotJson");
    if (!snapshot)
        return snapshot.failure();
    // An absent or null revision is passed on as an empty optional, not reported as a failure.
    // Argument names are matched exactly, so this one keeps its underscore beside the camel-case
    // "snapshotJson".
    auto received = args.optional_count("revision_recue");
    if (!received)
        return received.failure();
    return answer(lan::maj_snapshot_wifi(context.wifi, snapshot.value(), received.value()));
}

Result<json> tirer_mutations_wifi(CommandArguments const& args, CommandContext& context) {
    auto received = args.optional_count("revision_recue");
    if (!received)
        return received.failure();
    return answer(lan::tirer_mutations_wifi(context.wifi, received.value()));
}

Result<json> revoquer_session_wifi(CommandArguments const& args, CommandContext& context) {
    auto token = args.text("token");
    if (!token)
        return token.failure();
    return answer(lan::revoquer_session_wifi(context.wifi, token.value()));
}

// A reminder the desktop cannot show is dropped without a word: reminders are a convenience, and
// the page has nothing to do about a missing notification service.
Result<json> envoyer_rappel(CommandArguments const& args, CommandContext& context) {
    Rappel rappel;
    // Pairs each argument name with the field it fills. All four must be present as texts, even
    // "corps", which may be empty but not missing.
    for (auto [nom, champ] : {std::pair{"cle", &rappel.cle}, std::pair{"titre", &rappel.titre},
                              std::pair{"corps", &rappel.corps}, std::pair{"jour", &rappel.jour}}) {
        auto texte = args.text(nom);
        if (!texte)
            return texte.failure();
        *champ = std::move(texte.value());
    }
    auto verifie = verifier_rappel(std::move(rappel));
    if (!verifie)
        return verifie.failure();
    // Calling an empty std::function would throw, so the notifier is tested first; without one the
    // reply is still null, as after a reminder was handed over.
    if (context.notifier)
        context.notifier(verifie.value());
    return json(nullptr);
}

// The size is written by hand and must follow the entries. One entry too many does not compile,
// but one too few leaves an empty name with a null handler, which an empty command name would
// match.
constexpr std::array<std::pair<std::string_view, Handler>, 9> commands{{
    {"enregistrer_fichier_local", enregistrer_fichier_local},
    {"ouvrir_url_externe", ouvrir_url_externe},
    {"demarrer_serveur_wifi", demarrer_serveur_wifi},
    {"arreter_serveur_wifi", arreter_serveur_wifi},
    {"etat_serveur_wifi", etat_serveur_wifi},
    {"maj_snapshot_wifi", maj_snapshot_wifi},
    {"tirer_mutations_wifi", tirer_mutations_wifi},
    {"revoquer_session_wifi", revoquer_session_wifi},
    {"envoyer_rappel", envoyer_rappel},
}};

} // namespace

Result<json> dispatch_command(std::string_view name, std::string_view arguments_json,
                              CommandContext& context) {
    for (auto const& [command, handler] : commands) {
        if (command != name)
            continue;
        // Parsing waits until the name is known, and it applies to commands without arguments too:
        // they still need an object such as "{}", since an empty text fails here.
        auto arguments = CommandArguments::parse(command, arguments_json);
        if (!arguments)
            return arguments.failure();
        return handler(arguments.value(), context);
    }
    return Failure{"Commande inconnue : " + std::string{name}};
}

} // namespace dorven::commands

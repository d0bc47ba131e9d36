/*
 * Checks a reminder field by field and hands it back unchanged, or fails at the first broken rule.
 */
#include "commands/rappels.hpp"

#include <cctype>

namespace dorven::commands {

bool jour_valide(std::string const& jour) {
    if (jour.size() != 10)
        return false;
    for (std::size_t i = 0; i < jour.size(); ++i) {
        bool const tiret = i == 4 || i == 7;
        // isdigit is undefined for negative values, which a plain char can give for non-ASCII
        // bytes.
        auto const c = static_cast<unsigned char>(jour[i]);
        if (tiret ? c != '-' : std::isdigit(c) == 0)
            return false;
    }
    return true;
}

Result<Rappel> verifier_rappel(Rappel rappel) {
    if (rappel.cle.empty() || rappel.cle.size() > rappel_max_cle)
        return Failure{"Rappel refusé : identifiant vide ou trop long."};
    // Sizes count UTF-8 bytes, not characters: 101 "é" take 202 bytes and exceed 200.
    if (rappel.titre.empty() || rappel.titre.size() > rappel_max_titre)
        return Failure{"Rappel refusé : titre vide ou trop long."};
    if (rappel.corps.size() > rappel_max_corps)
        return Failure{"Rappel refusé : texte trop long."};
    if (!jour_valide(rappel.jour))
        return Failure{"Rappel refusé : jour attendu au format AAAA-MM-JJ."};
    return rappel;
}

} // namespace dorven::commands

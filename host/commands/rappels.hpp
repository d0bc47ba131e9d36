#pragma once

#include "core/result.hpp"

#include <cstddef>
#include <functional>
#include <string>

namespace dorven::commands {

// A desktop reminder the page asks for: shown under `cle` (a later one with the same key replaces
// it), and opening "Ma semaine" on `jour` when clicked.
struct Rappel {
    std::string cle;
    std::string titre;
    std::string corps;
    // "AAAA-MM-JJ"; the shell hands it back to the page inside a script, so nothing else passes.
    std::string jour;
};

// Notification texts stay short on every desktop; longer ones are page mistakes.
constexpr std::size_t rappel_max_cle = 200;
constexpr std::size_t rappel_max_titre = 200;
constexpr std::size_t rappel_max_corps = 1000;

// Whether `jour` is exactly four digits, a dash, two digits, a dash and two digits.
bool jour_valide(std::string const& jour);

// Checks a reminder before it reaches the desktop: a non-empty key and title, bounded lengths and
// a well-formed day. Fails with the French text the page reports.
Result<Rappel> verifier_rappel(Rappel rappel);

// Shows a reminder. Given by the shell; empty when the desktop has no way to show one.
using Notificateur = std::function<void(Rappel const&)>;

} // namespace dorven::commands

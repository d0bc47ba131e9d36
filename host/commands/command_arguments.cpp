/*
 * Turns the JSON text sent with a command into typed values, reporting mistakes through Result.
 * The constructor is private and parse checks the shape first, so the readers can rely on m_object
 * being a JSON object. They test a member's JSON type before converting it, which keeps get from
 * throwing on a mismatch. Required arguments go through find, while optional_count does its own
 * lookup because absence is a valid answer there.
 */
#include "commands/command_arguments.hpp"

#include "lan/json_values.hpp"

namespace dorven::commands {

CommandArguments::CommandArguments(std::string_view command, nlohmann::json object)
    : m_command(command), m_object(std::move(object)) {}

Result<CommandArguments> CommandArguments::parse(std::string_view command,
                                                 std::string_view json_text) {
    // The nesting check runs before the parser sees the text. A refused text becomes a discarded
    // value, which is also what parse yields for malformed JSON with exceptions off, so the one
    // is_object test below covers both.
    auto object = lan::nesting_within_limit(json_text)
                      ? nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false)
                      : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!object.is_object())
        return Failure{"Commande " + std::string{command} +
                       " : les arguments doivent former un objet JSON"};
    return CommandArguments{command, std::move(object)};
}

// The pointer refers into m_object, so it must not outlive this instance.
Result<nlohmann::json const*> CommandArguments::find(std::string_view name) const {
    auto const found = m_object.find(name);
    if (found == m_object.end())
        return Failure{"Commande " + m_command + " : argument « " + std::string{name} +
                       " » manquant"};
    return &*found;
}

Failure CommandArguments::invalid(std::string_view name, std::string_view expected) const {
    return Failure{"Commande " + m_command + " : argument « " + std::string{name} +
                   " » invalide (" + std::string{expected} + " attendu)"};
}

Result<std::string> CommandArguments::text(std::string_view name) const {
    auto value = find(name);
    if (!value)
        return value.failure();
    if (!value.value()->is_string())
        return invalid(name, "texte");
    return value.value()->get<std::string>();
}

Result<bool> CommandArguments::boolean(std::string_view name) const {
    auto value = find(name);
    if (!value)
        return value.failure();
    if (!value.value()->is_boolean())
        return invalid(name, "booléen");
    return value.value()->get<bool>();
}

Result<std::uint16_t> CommandArguments::port(std::string_view name) const {
    auto value = find(name);
    if (!value)
        return value.failure();
    auto const& number = *value.value();
    // Compared at 64 bits before narrowing: 65536 cast first would become 0 and pass.
    if (number.is_number_unsigned() && number.get<std::uint64_t>() <= 65535)
        return static_cast<std::uint16_t>(number.get<std::uint64_t>());
    // Integers written without a sign are read as unsigned; a negative number, a fraction or a text
    // such as "47820" is never a port.
    return invalid(name, "entier de 0 à 65535");
}

} // namespace dorven::commands

namespace dorven::commands {

Result<std::optional<std::uint64_t>> CommandArguments::optional_count(std::string_view name) const {
    auto const found = m_object.find(name);
    // Success here holds an empty optional, so callers test the Result first, then the optional.
    if (found == m_object.end() || found->is_null())
        return std::optional<std::uint64_t>{};
    constexpr std::uint64_t largest = (std::uint64_t{1} << 53) - 1;
    if (found->is_number_unsigned() && found->get<std::uint64_t>() <= largest)
        return std::optional<std::uint64_t>{found->get<std::uint64_t>()};
    return invalid(name, "entier positif ou nul");
}

} // namespace dorven::commands

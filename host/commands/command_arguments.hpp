#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dorven::commands {

// Reads the named arguments of one command from its argument object. Every failure names the
// command and the argument, so that a page-side mistake is found from the message alone.
class CommandArguments {
public:
    // Fails when the text is not a JSON object.
    static Result<CommandArguments> parse(std::string_view command, std::string_view json_text);

    Result<std::string> text(std::string_view name) const;
    Result<bool> boolean(std::string_view name) const;
    // An unsigned 16-bit integer: a number without fraction from 0 to 65535, never a text.
    Result<std::uint16_t> port(std::string_view name) const;
    // An optional whole number from 0 to 2^53 - 1 (what the page can send exactly): nothing when
    // the argument is absent or null.
    Result<std::optional<std::uint64_t>> optional_count(std::string_view name) const;

private:
    CommandArguments(std::string_view command, nlohmann::json object);
    Result<nlohmann::json const*> find(std::string_view name) const;
    Failure invalid(std::string_view name, std::string_view expected) const;

    std::string m_command;
    nlohmann::json m_object;
};

} // namespace dorven::commands

/*
 * Repairs byte strings into valid UTF-8 and decodes percent escapes. Both conversions end in the
 * same loop: next_sequence measures the sequence at the front, the loop copies it or writes one
 * replacement, then drops the measured bytes. percent_decode_lossy gathers its decoded bytes
 * before that repair, because a character such as %C3%A9 is only valid once its two bytes stand
 * together.
 */
#include "app/text.hpp"

#include <cstdint>
#include <optional>

namespace dorven::app {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The number of bytes of the well-formed sequence at the start of `bytes`, or the length of its
// maximal ill-formed subpart (at least 1) with `valid` false. Table 3-7 of the Unicode standard.
std::size_t next_sequence(std::string_view bytes, bool& valid) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // Index 0 is read unchecked, so `bytes` must not be empty; the loop in utf8_lossy guarantees
    // it.
    std::uint8_t const lead = byte(0);
    valid = false;
    if (lead < 0x80) {
        valid = true;
        return 1;
    }
    std::size_t length = 0;
    // Bounds of the second byte only. They narrow for E0 and F0 to exclude overlong forms, for ED
    // to exclude surrogates and for F4 to stop at U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    // Returning i leaves the offending byte for the next call: E2 82 41 returns 2, so the text
    // becomes one U+FFFD followed by "A".
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return i;
        std::uint8_t const continuation = byte(i);
        bool const in_range = i == 1 ? (continuation >= low && continuation <= high)
                                     : (continuation >= 0x80 && continuation <= 0xBF);
        if (!in_range)
            return i;
    }
    valid = true;
    return length;
}

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

} // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        bool valid = false;
        std::size_t const length = next_sequence(bytes, valid);
        if (valid)
            text.append(bytes.substr(0, length));
        else
            text.append(replacement_character);
        bytes.remove_prefix(length);
    }
    return text;
}

std::string percent_decode_lossy(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::optional<int> high;
        std::optional<int> low;
        // An escape needs three characters from i on, so a final "%4" is copied as it stands.
        // "%41" gives 4 * 16 + 1 = 65, "A".
        if (text[i] == '%' && text.size() - i >= 3) {
            high = hex_value(text[i + 1]);
            low = hex_value(text[i + 2]);
        }
        if (high && low) {
            bytes.push_back(static_cast<char>(*high * 16 + *low));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return utf8_lossy(bytes);
}

} // namespace dorven::app

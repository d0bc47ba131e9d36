/*
 * These helpers turn raw request bytes into valid UTF-8 and compare or lower text. One scanner,
 * valid_sequence_length, judges multi-byte sequences for both sanitize_utf8 and to_lower. Lowering
 * sanitises first, then takes each sequence through decode, a code point mapping and encode.
 * Percent decoding gathers raw bytes and sanitises them once at the end, because one character may
 * be spread over several escapes. The helpers share no state.
 */
#include "lan/text.hpp"

#include <cstdint>

namespace dorven::lan {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char ascii_lower_char(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the valid UTF-8 sequence at `index`, or 0 when the bytes there are not one. `end`
// receives the index of the first byte that is not part of the maximal invalid subpart.
std::size_t valid_sequence_length(std::string_view bytes, std::size_t index, std::size_t& end) {
    // The lead byte fixes how many continuation bytes must follow. An ASCII byte falls into the
    // last branch and gives 0 as well, so callers must handle ASCII themselves.
    auto const lead = static_cast<unsigned char>(bytes[index]);
    std::size_t continuation = 0;
    // These bounds apply to the first continuation byte only; later ones accept the full 0x80 to
    // 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
    } else if (lead == 0xE0) {
        continuation = 2;
        // A smaller second byte would be an overlong form of a code point below U+0800.
        low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        continuation = 2;
    } else if (lead == 0xED) {
        continuation = 2;
        // Second bytes from 0xA0 up would encode the surrogates U+D800 to U+DFFF, which UTF-8
        // excludes.
        high = 0x9F;
    } else if (lead == 0xF0) {
        continuation = 3;
        // Anything lower would be an overlong form of a code point below U+10000.
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        continuation = 3;
    } else if (lead == 0xF4) {
        continuation = 3;
        // Anything higher would pass U+10FFFF, the last code point.
        high = 0x8F;
    } else {
        end = index + 1;
        return 0;
    }
    std::size_t position = index + 1;
    for (std::size_t k = 0; k < continuation; ++k, ++position) {
        if (position >= bytes.size()) {
            end = position;
            return 0;
        }
        auto const byte = static_cast<unsigned char>(bytes[position]);
        if (byte < (k == 0 ? low : 0x80) || byte > (k == 0 ? high : 0xBF)) {
            // The offending byte is left out of the invalid part, since it may start a character
            // itself: E2 82 41 gives one replacement character, then "A".
            end = position;
            return 0;
        }
    }
    end = position;
    return continuation + 1;
}

// Expects one complete valid sequence of one to four bytes; its size alone selects the bit layout,
// and nothing is checked here.
std::uint32_t decode(std::string_view sequence) {
    // The mask undoes sign extension where char is signed: 0xC3 would otherwise become 0xFFFFFFC3.
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(sequence[i]) & 0xFFu; };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
               (byte(3) & 0x3F);
    }
}

// Appends the shortest form. U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29
// gives A9.
void encode(std::uint32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

std::uint32_t lower_code_point(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so both stay out of the shift.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // This Cyrillic block lies 0x50 from its small letters: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x130)
        return 'i';
    // Latin Extended-A pairs capitals with the following code point, except in the two runs
    // 0139-0148 and 0179-017E, where the capital is the odd one.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    // Here the capital is the even one: U+0100 becomes U+0101. U+0138 is a small letter without a
    // capital in this block, so it is kept.
    if (c >= 0x100 && c <= 0x177 && c != 0x138)
        return (c % 2 == 0) ? c + 1 : c;
    return c;
}

} // namespace

std::string sanitize_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t index = 0;
    while (index < bytes.size()) {
        // ASCII is copied directly, because the scanner would report it as invalid.
        if (static_cast<unsigned char>(bytes[index]) < 0x80) {
            out += bytes[index++];
            continue;
        }
        std::size_t end = index;
        std::size_t const length = valid_sequence_length(bytes, index, end);
        if (length == 0)
            out += replacement_character;
        else
            out.append(bytes.substr(index, length));
        // The scanner sets `end` past `index` in both outcomes, so the loop always advances.
        index = end;
    }
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string to_lower(std::string_view text) {
    // After this step a length of 0 below can only mean an ASCII byte, never a broken sequence.
    std::string const valid = sanitize_utf8(text);
    std::string out;
    out.reserve(valid.size());
    std::size_t index = 0;
    while (index < valid.size()) {
        std::size_t end = index;
        std::size_t length = valid_sequence_length(valid, index, end);
        if (length == 0)
            length = 1; // ASCII byte
        encode(lower_code_point(decode(std::string_view{valid}.substr(index, length))), out);
        index += length;
    }
    return out;
}

std::string first_code_points(std::string_view text, std::size_t count) {
    std::size_t index = 0;
    for (std::size_t taken = 0; taken < count && index < text.size(); ++taken) {
        // Steps over one lead byte, then over its continuation bytes (bit pattern 10xxxxxx), so a
        // character is never cut. A text with fewer than `count` code points comes back whole.
        ++index;
        while (index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80)
            ++index;
    }
    return std::string{text.substr(0, index)};
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        // An escape needs both digits inside the text, so a trailing "%4" is copied as it stands.
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
                   hex_value(text[i + 2]) >= 0) {
            // "%C3%A9" gives 12 * 16 + 3 = 0xC3, then 10 * 16 + 9 = 0xA9, together one character.
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return sanitize_utf8(bytes);
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower_char(text[i]) != ascii_lower_char(prefix[i]))
            return false;
    }
    return true;
}

bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return text.size() >= suffix.size() &&
           starts_with_ignoring_ascii_case(text.substr(text.size() - suffix.size()), suffix);
}

std::string ascii_lower(std::string_view text) {
    std::string out{text};
    for (char& c : out)
        c = ascii_lower_char(c);
    return out;
}

} // namespace dorven::lan

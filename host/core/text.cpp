/*
 * Repairs, decodes, trims, folds and cuts UTF-8 text held in byte strings. Input of unknown origin
 * goes through utf8_lossy, which walks it sequence by sequence; percent decoding ends there, and
 * to_lower starts there before it unpacks, maps and repacks each code point. The ASCII-only
 * functions change or compare single bytes, so multi-byte characters pass through them untouched.
 * No state is kept between calls.
 */
#include "core/text.hpp"

#include <cstdint>
#include <optional>

namespace dorven {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The number of bytes of the well-formed sequence at the start of `bytes`, or the length of its
// maximal ill-formed subpart (at least 1) with `valid` false. Table 3-7 of the Unicode standard.
std::size_t next_sequence(std::string_view bytes, bool& valid) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // The lead byte is read without a size check, so `bytes` must not be empty; the loop in
    // utf8_lossy ensures it.
    std::uint8_t const lead = byte(0);
    valid = false;
    if (lead < 0x80) {
        valid = true;
        return 1;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte only; later bytes may span the full 80 to BF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 followed by less than A0 would be an overlong form of a two-byte character, and ED
        // followed by more than 9F would be a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would
        // pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    // Stops before the first byte that does not fit, so that byte gets its own reading. For E2 82
    // 41 the answer is 2: one replacement character stands for E2 82, then 41 is read as "A".
    // Input that ends after E2 82 also gives 2.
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

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char ascii_lower_char(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the sequence a lead byte starts, in text already known to be valid UTF-8.
std::size_t sequence_length(char lead) {
    auto const byte = static_cast<std::uint8_t>(lead);
    if (byte < 0x80)
        return 1;
    if (byte < 0xE0)
        return 2;
    if (byte < 0xF0)
        return 3;
    return 4;
}

// Expects exactly one well-formed sequence, since its size alone picks the branch. E2 82 AC gives
// 2000 + 80 + 2C in hexadecimal, which is U+20AC.
std::uint32_t decode(std::string_view sequence) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(sequence[i]) & 0xFFU; };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1FU) << 6U) | (byte(1) & 0x3FU);
    case 3:
        return ((byte(0) & 0x0FU) << 12U) | ((byte(1) & 0x3FU) << 6U) | (byte(2) & 0x3FU);
    default:
        return ((byte(0) & 0x07U) << 18U) | ((byte(1) & 0x3FU) << 12U) | ((byte(2) & 0x3FU) << 6U) |
               (byte(3) & 0x3FU);
    }
}

// The inverse of decode. It appends to `out` and checks nothing, so the caller must pass a real
// code point.
void encode(std::uint32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0U | (code_point >> 6U));
        out += static_cast<char>(0x80U | (code_point & 0x3FU));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0U | (code_point >> 12U));
        out += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code_point & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (code_point >> 18U));
        out += static_cast<char>(0x80U | ((code_point >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code_point & 0x3FU));
    }
}

std::uint32_t lower_code_point(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // In these blocks small letters lie 0x20 above the capitals: C4 becomes E4. D7 is the
    // multiplication sign and 3A2 is unassigned, so both are left out.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    // The small form of U+0178 lies back in Latin-1, outside the pairing used below.
    if (c == 0x178)
        return 0xFF;
    // Must come before the pairing rule, which would turn the even 0x130 into 0x131, the dotless
    // i.
    if (c == 0x130)
        return 'i';
    // Latin Extended-A pairs capitals with the following code point, except in the two runs
    // 0139-0148 and 0179-017E, where the capital is the odd one.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    // 0x138 is a small letter without a capital; as an even number it would otherwise become
    // 0x139.
    if (c >= 0x100 && c <= 0x177 && c != 0x138)
        return (c % 2 == 0) ? c + 1 : c;
    return c;
}

} // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        bool valid = false;
        std::size_t const length = next_sequence(bytes, valid);
        // One bad byte can grow into three, so the space reserved above is an estimate, not a
        // limit.
        if (valid)
            text.append(bytes.substr(0, length));
        else
            text.append(replacement_character);
        bytes.remove_prefix(length);
    }
    return text;
}

std::string percent_decode_lossy(std::string_view text, PlusSign plus) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::optional<int> high;
        std::optional<int> low;
        // Since `i` is below the size, the subtraction cannot wrap. A "%" with fewer than two
        // characters after it is copied like any other.
        if (text[i] == '%' && text.size() - i >= 3) {
            high = hex_value(text[i + 1]);
            low = hex_value(text[i + 2]);
        }
        // Decoded output is not scanned again: "%2541" gives "%41", not "A". In the same way "%2B"
        // gives a true plus sign even when a bare "+" means a space.
        if (high && low) {
            bytes.push_back(static_cast<char>(*high * 16 + *low));
            i += 2;
        } else if (text[i] == '+' && plus == PlusSign::space) {
            bytes.push_back(' ');
        } else {
            bytes.push_back(text[i]);
        }
    }
    // Validity is judged only once all bytes are gathered, because one character may span several
    // escapes: "%C3%A9" is a single "é".
    return utf8_lossy(bytes);
}

// The result points into the caller's text, which must outlive it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string to_lower(std::string_view text) {
    // sequence_length and decode trust the lead byte, so a broken sequence reaching them could be
    // read past its end.
    std::string const valid = utf8_lossy(text);
    std::string out;
    out.reserve(valid.size());
    std::string_view rest = valid;
    while (!rest.empty()) {
        std::size_t const length = sequence_length(rest.front());
        encode(lower_code_point(decode(rest.substr(0, length))), out);
        rest.remove_prefix(length);
    }
    return out;
}

std::string first_code_points(std::string_view text, std::size_t count) {
    std::size_t index = 0;
    for (std::size_t taken = 0; taken < count && index < text.size(); ++taken) {
        ++index;
        // Skips continuation bytes so that a cut cannot split a character: with `count` 1, C3 A9
        // 61 gives C3 A9.
        while (index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0U) == 0x80)
            ++index;
    }
    return std::string{text.substr(0, index)};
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
    return text.size() >= suffix.size() &&
           starts_with_ignoring_ascii_case(text.substr(text.size() - suffix.size()), suffix);
}

std::string ascii_lower(std::string_view text) {
    std::string out{text};
    for (char& c : out)
        c = ascii_lower_char(c);
    return out;
}

} // namespace dorven

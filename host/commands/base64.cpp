/*
 * Decodes Base64 through a table built at compile time, which gives for each byte value a sextet
 * from 0 to 63 or a negative marker. The decoder shifts sextets into a group, writes three bytes
 * for every four of them and handles a shorter tail after the loop. An invalid character discards
 * what was decoded before it.
 */
#include "commands/base64.hpp"

#include <array>
#include <cstdint>

namespace dorven::commands {

namespace {

constexpr std::int8_t not_in_alphabet = -1;
constexpr std::int8_t white_space = -2;

constexpr std::array<std::int8_t, 256> make_decoding_table() {
    std::array<std::int8_t, 256> table{};
    table.fill(not_in_alphabet);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    for (char c : {' ', '\t', '\n', '\f', '\r'})
        table[static_cast<unsigned char>(c)] = white_space;
    return table;
}

constexpr auto decoding_table = make_decoding_table();

} // namespace

Result<std::string> decode_base64(std::string_view text) {
    std::string bytes;
    // An upper bound: 7 characters reserve 6 bytes and yield at most 5.
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int sextets = 0;
    for (char c : text) {
        if (c == '=')
            break;
        // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
        std::int8_t const value = decoding_table[static_cast<unsigned char>(c)];
        if (value == white_space)
            continue;
        if (value == not_in_alphabet)
            return Failure{std::string{invalid_base64_message}};
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++sextets == 4) {
            // Each cast keeps the low eight bits. "TWFu" gives 19, 22, 5, 46, so the group is
            // 0x4D616E and the bytes are "Man".
            bytes.push_back(static_cast<char>(group >> 16));
            bytes.push_back(static_cast<char>(group >> 8));
            bytes.push_back(static_cast<char>(group));
            group = 0;
            sextets = 0;
        }
    }
    // A final group of two characters carries one byte, of three characters two bytes; a single
    // character carries fewer than eight bits and yields nothing.
    if (sextets == 2) {
        // Twelve bits, the lowest four unused: "TQ" gives 0x4D0, and the shift leaves 0x4D, "M".
        bytes.push_back(static_cast<char>(group >> 4));
    } else if (sextets == 3) {
        bytes.push_back(static_cast<char>(group >> 10));
        bytes.push_back(static_cast<char>(group >> 2));
    }
    return bytes;
}

} // namespace dorven::commands

/*
 * Checks the text helpers on valid and broken input: percent-decoding, repair of UTF-8 and
 * lower-casing. Invalid input gives a readable result, never an error.
 */
#include "core/text.hpp"

#include <gtest/gtest.h>

namespace dorven {
namespace {

struct Conversion {
    std::string_view input;
    std::string_view expected;
};

TEST(PercentDecoding, DecodesEscapesAndKeepsOrReplacesWhatIsInvalid) {
    // A broken escape stays as written and decoding goes on after it, so "%zz%41" gives "%zzA".
    // Decoding does not tidy paths: "%2F..%2Fsecret" becomes "/../secret", and rejecting that is
    // left to the caller.
    Conversion const cases[] = {
        {"rapport%20final", "rapport final"},
        {"%C3%A9l%C3%A8ve", "élève"},
        {"%c3%a9", "é"},
        {"100%", "100%"},
        {"%2", "%2"},
        {"%zz%41", "%zzA"},
        {"%E9t%E9", "\uFFFDt\uFFFD"},
        {"%2F..%2Fsecret", "/../secret"},
        {"a+b%2B", "a+b+"},
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(percent_decode_lossy(input, PlusSign::kept), expected) << input;
}

TEST(PercentDecoding, ReadsAPlusAsASpaceOnlyWhenAsked) {
    // Only a "+" written as such becomes a space. "%2B" still gives a plus sign, so "a+b%2B" reads
    // "a b+".
    Conversion const cases[] = {
        {"%20GESTION+", " GESTION "},
        {"a+b%2B", "a b+"},
        {"+%zz", " %zz"},
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(percent_decode_lossy(input, PlusSign::space), expected) << input;
}

TEST(Utf8Lossy, ReplacesEachMaximalIllFormedSubpartOnce) {
    // The number of replacements matters: E2 82 is a valid beginning cut short and gives one,
    // while ED A0 is never valid, so each byte of the surrogate is replaced separately.
    Conversion const cases[] = {
        {"déjà", "déjà"},
        {"\xC3", "\uFFFD"},
        {"a\xE2\x82z", "a\uFFFDz"},             // truncated three-byte sequence: one replacement
        {"\xC0\xAF", "\uFFFD\uFFFD"},           // overlong form: each byte replaced
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\U0001F600"},
        {"\xFF", "\uFFFD"},
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(utf8_lossy(input), expected);
}

TEST(Text, LowerCasesIdentifiersBeyondAscii) {
    EXPECT_EQ(to_lower("ÉLÈVE Ÿ Œuvre ĲK ΣΑ ДОМ"), "élève ÿ œuvre ĳk σα дом");
    // An invalid byte is replaced by the three UTF-8 bytes of U+FFFD instead of being passed
    // through.
    EXPECT_EQ(to_lower("a\xFF"), "a\xEF\xBF\xBD");
}

} // namespace
} // namespace dorven

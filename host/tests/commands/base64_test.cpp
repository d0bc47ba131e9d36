#include "commands/base64.hpp"

#include <gtest/gtest.h>

namespace dorven::commands {
namespace {

struct Decoding {
    std::string_view text;
    std::string_view bytes;
};

// Known answers from RFC 4648, section 10, then the lenient rules the page relies on.
TEST(Base64, DecodesStandardTextLeniently) {
    Decoding const cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg", "foob"}, // padding is optional
        {"Zm9vYmE", "fooba"},
        {"Zm9vY", "foo"},             // a lone final character yields nothing
        {"Zh==", "f"},                // unused low bits are not checked
        {"Zm9v\nYmFy\r\n", "foobar"}, // split over several lines
        {" Zm 9v\tYm\fFy ", "foobar"},
        {"Zm9v=YmFy", "foo"}, // decoding stops at the first "="
        {"Zg==!!!-_", "f"},   // whatever follows "=" is ignored
        {"+/+/", "\xfb\xff\xbf"},
        {"AAECAw==", std::string_view{"\x00\x01\x02\x03", 4}},
    };
    for (auto const& [text, bytes] : cases) {
        auto const decoded = decode_base64(text);
        ASSERT_TRUE(decoded.ok()) << text;
        EXPECT_EQ(decoded.value(), bytes) << text;
    }
}

TEST(Base64, RejectsCharactersOutsideTheStandardAlphabet) {
    using namespace std::literals;
    for (auto const text : {"Zm9v-Yg"sv, "Zm9v_Yg"sv, "Zm9v."sv, "Zm9v\vYg"sv, "é"sv, "Zm\0v"sv}) {
        auto const decoded = decode_base64(text);
        ASSERT_FALSE(decoded.ok()) << text;
        EXPECT_EQ(decoded.error(), "Caractère base64 invalide");
    }
}

} // namespace
} // namespace dorven::commands

/*
 * Parses dotted-decimal texts and checks which of the resulting addresses count as usable for
 * reaching this machine from the LAN.
 */
#include "lan/lan_address.hpp"
#include "platform/socket.hpp"

#include <gtest/gtest.h>

namespace dorven::lan {
namespace {

TEST(LanAddress, OnlyAddressesOtherMachinesCanReachAreUsable) {
    struct Case {
        std::string_view address;
        bool usable;
    };
    Case const cases[] = {
        {"127.0.0.1", false},   {"127.255.255.254", false}, {"0.0.0.0", false},
        {"169.254.0.1", false}, {"169.254.255.255", false}, {"169.253.255.255", true},
        {"192.168.1.20", true}, {"10.0.0.5", true},         {"172.16.0.1", true},
        {"128.0.0.1", true},
    };
    for (auto const& [text, usable] : cases) {
        auto const address = platform::parse_dotted_decimal(text);
        ASSERT_TRUE(address) << text;
        EXPECT_EQ(is_usable_lan_address(*address), usable) << text;
    }
}

} // namespace
} // namespace dorven::lan

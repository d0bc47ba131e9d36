/*
 * Picks the address to show collaborators by asking the system which local address it would use
 * towards each target in turn.
 */
#include "lan/lan_address.hpp"

#include "platform/socket.hpp"

#include <array>

namespace dorven::lan {

bool is_usable_lan_address(std::uint32_t address) {
    return (address >> 24) != 127 && address != 0 && (address >> 16) != 0xA9FE;
}

std::string detect_lan_address() {
    // Home routers, the Windows and Android hotspot gateways, then any private and public address.
    constexpr std::array<std::uint32_t, 7> targets{
        0xC0A80101, // 192.168.1.1
        0xC0A80001, // 192.168.0.1
        0xC0A88901, // 192.168.137.1
        0xC0A82B01, // 192.168.43.1
        0x0A000001, // 10.0.0.1
        0xAC100001, // 172.16.0.1
        0x08080808, // 8.8.8.8
    };
    for (std::uint32_t const target : targets) {
        auto const local = platform::outgoing_address_towards({target, 80});
        if (local && is_usable_lan_address(*local))
            return platform::dotted_decimal(*local);
    }
    return "127.0.0.1";
}

} // namespace dorven::lan

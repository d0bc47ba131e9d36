#pragma once

#include <cstdint>
#include <string>

namespace dorven::lan {

// An address collaborators can reach: not loopback (127/8), not 0.0.0.0, not link-local
// (169.254/16).
bool is_usable_lan_address(std::uint32_t address);

// The machine's LAN address, found by asking the system which interface would reach a few usual
// gateway addresses (UDP sockets are connected, no packet is sent); "127.0.0.1" when none does.
std::string detect_lan_address();

} // namespace dorven::lan

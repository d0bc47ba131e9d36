#pragma once

namespace dorven::lan {

// Placeholder until the LAN server lands: the one shared LAN-server object of the process.
class WifiRuntime {};

} // namespace dorven::lan

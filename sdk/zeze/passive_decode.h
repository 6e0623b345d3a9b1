// What the ZEZE and ONVIF device objects share of passive decode.
#pragma once

#include <cstdint>

namespace ns_RirIRE {

// The port after the last ":" of a realplay address (0 without digits);
// false for a non-empty address without ":".
bool PassiveRealplayPort(const char *url, int32_t &port);

}  // namespace ns_RirIRE

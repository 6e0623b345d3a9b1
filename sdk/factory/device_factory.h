// The one place that knows every device class: the login functions ask it
// for a device object by protocol and work through CZevAdoice from then on.
#pragma once

#include <cstdint>

#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {

// A new device object for the login protocol (0 ONVIF, 1 ZEZE) holding one
// reference owned by the caller; null for any other protocol. The device
// type is not looked at.
CZevAdoice *createDeviceObject(int32_t proto, int32_t devType);

}  // namespace ns_RirIRE

// VMP operations: the one exchange every operation runs, login, logout and
// the password cipher.
#pragma once

#include <cstdint>

#include "vextal/sdk_client.h"
#include "vextal/vmp/vmp_cls.h"

namespace vextal::vmp {

constexpr uint32_t kReplyWaitMs = 5000;

// Starts the receive thread; 0 or 25.
int VMP_Init();

}  // namespace vextal::vmp

#pragma once
// Refusals the app makes itself, not a device or the SDK: negative, below
// every code the SDKs report, each with a text of its own
// (`ZQCodeManager::errorStringByCode` says it without a number).

#include <cstdint>

namespace app::codes {

// A device listing more channels than the app holds for one device
// (`kMaxDeviceChannels`): it is not added, and the person is told why.
inline constexpr std::int32_t kErrorChannelListTooLong = -2001;
inline constexpr std::int32_t kMaxDeviceChannels = 1024;

}  // namespace app::codes

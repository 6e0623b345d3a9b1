#pragma once
// The channels a device's "start live" hands to the live screen, from the
// stored channel list of the device in its order.

#include <cstdint>
#include <memory>
#include <vector>

class ZQDeviceInfoBean;
class ZQChannelInfoBean;

namespace zq_devices_manager {

using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

// The demo device: every channel. A function-shared device: its online
// channels, or for a single shared channel only the first online one with
// the shared index. Any other device: online channels with live permission.
// `networkStatus` as the reachability utility reports it.
Channels liveChannelsOf(const ZQDeviceInfoBean &device, const Channels &stored,
                        int64_t networkStatus);

}  // namespace zq_devices_manager

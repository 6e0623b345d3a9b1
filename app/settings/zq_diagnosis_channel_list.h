#pragma once
// The channels a recorder's diagnosis may be exported for: its channels in
// the store's order, those online at the moment of the visit only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

using ZQDiagnosisChannels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

// `store` answers a device id's channels (the app's channel store when
// empty); `networkStatus` is the phone's (0 or -1: no network).
ZQDiagnosisChannels zqDiagnosisOnlineChannels(
    const ZQDeviceInfoBean &device, int64_t networkStatus,
    const std::function<ZQDiagnosisChannels(const std::string &)> &store = nullptr);

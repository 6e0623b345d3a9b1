#pragma once
// A pane whose stream a Basic-only RTSP server refused (11220: the password
// would have gone unencrypted and was not sent): asking again with the same
// request can only meet the same refusal, so the pane's button asks its
// owner instead, for a device added by address that has not been given the
// word yet. A device with the word that is still refused offered Digest
// before (the word never answers a downgrade): its pane keeps 重试.

#include <cstdint>
#include <memory>

class ZQDeviceInfoBean;

namespace zq_live {

inline constexpr int32_t kLiveBasicRefusedCode = 11220;

bool zqLivePaneAsksPlainBasic(int32_t code, const std::shared_ptr<ZQDeviceInfoBean> &device);

}  // namespace zq_live

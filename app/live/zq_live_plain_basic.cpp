/*
 * Has a pane ask only for code 11220, on a device that is not a demo and whose local record lacks
 * `allowPlainBasic`.
 */
#include "app/live/zq_live_plain_basic.h"

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

namespace zq_live {

bool zqLivePaneAsksPlainBasic(int32_t code, const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (code != kLiveBasicRefusedCode || !device || device->isDemoDevice()) return false;
  const auto local = device->localDeviceInfo();
  return local && !local->allowPlainBasic;
}

}  // namespace zq_live

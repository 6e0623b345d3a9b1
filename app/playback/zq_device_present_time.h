#pragma once
// The present time as a device sees it, which the segment screens hold a
// chosen range against: with the record-time sync setting on and a zone
// known for the device, the phone's clock carried into that zone; else the
// phone's clock. A date in the phone's zone, as the screens' dates are.

#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"

class ZQRecordingViewDataBean;

namespace zq_playback {

ZQPublicUtil::Date zqDevicePresentDate(const std::shared_ptr<ZQDeviceInfoBean> &device);
// Of the device of the pane's channel, as the device list holds it; the
// phone's clock for an empty pane or a device the list does not know.
ZQPublicUtil::Date zqDevicePresentDate(const ZQRecordingViewDataBean &pane);

}  // namespace zq_playback

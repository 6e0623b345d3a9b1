#include "app/playback/zq_device_present_time.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/dates.h"

namespace zq_playback {

ZQPublicUtil::Date zqDevicePresentDate(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  const ZQPublicUtil::Date now = platform::dateNow();
  if (!device || !ZQPublicUtil::storage().readRecodTimeSynFlag()) return now;
  const auto zone = device->localZoneAndDstTimeBean();
  if (!zone || zone->deviceTimeZone.empty()) return now;
  return ZQPublicUtil::deviceGetDateWithTimeZone(zone->deviceTimeZone,
                                                 ZQPublicUtil::getGregorianTimeStructWithDate(now))
      .value_or(now);
}

ZQPublicUtil::Date zqDevicePresentDate(const ZQRecordingViewDataBean &pane) {
  const auto channel = pane.channelInfo;
  return zqDevicePresentDate(
      channel ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId())
              : nullptr);
}

}  // namespace zq_playback

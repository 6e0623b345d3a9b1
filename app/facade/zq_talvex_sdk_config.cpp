#include "app/facade/zq_talvex_sdk_config.h"

// Not built yet: every read fails with -1.
bool ZQTalvexSDK::setDeviceSystemTime(const ZQSystemTimeBean &, const Device &device) {
  device->setLastErrorCode(-1);
  return false;
}

bool ZQTalvexSDK::getStreamCfgWithDevSDK3(const Device &device, int32_t,
                                          tagTALVEXVideoStreamInfoList *,
                                          tagTALVEXVideoModeInfo *) {
  device->setLastErrorCode(-1);
  return false;
}

bool ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(const Device &device, std::vector<ZQAlarmOutBean> &) {
  device->setLastErrorCode(-1);
  return false;
}

#include "app/facade/zq_sdk_device.h"

// Not built yet: every call fails with -1.
void ZQSDK::queryChannerList(Channels &, const Device &device) { device->setLastErrorCode(-1); }

void ZQSDK::queryEncodeFormatInfo(const Channel &, const Device &device) {
  device->setLastErrorCode(-1);
}

bool ZQSDK::getAlarmOutCfgWithDev(const Device &device, std::vector<ZQAlarmOutBean> &) {
  device->setLastErrorCode(-1);
  return false;
}

void ZQSDK::setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t, int64_t, int64_t,
                                              const std::string &) {
  device->setLastErrorCode(-1);
}

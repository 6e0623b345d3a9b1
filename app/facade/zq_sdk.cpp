#include "app/facade/zq_sdk.h"

#include "vextal/base/vextal_sdk_api.h"

// Not built yet: no login succeeds.
int32_t ZQSDK::init() {
  return VEXTAL_Init() == 1 ? 0 : static_cast<int32_t>(VEXTAL_GetLastError());
}

void ZQSDK::localLogin(const Device &device) {
  device->setUserId(-1);
  device->setLastErrorCode(-1);
}

void ZQSDK::cloudLogin(const Device &device, const std::string &, const std::string &) {
  device->setUserId(-1);
  device->setLastErrorCode(-1);
}

void ZQSDK::logout(const Device &device) { device->setUserId(-1); }

void ZQSDK::setStunAddress(const std::string &) {}

bool ZQSDK::setNetWorkChange() { return false; }

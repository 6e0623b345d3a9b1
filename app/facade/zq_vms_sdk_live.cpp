#include "app/facade/zq_vms_sdk.h"

// Not built yet: no switch stream opens.
bool ZQVmsSDK::startSwitchLiveVMS(const Channel &, const Device &, fDecodeVideoCallBackV30,
                                  fPlayParseCallBack, fDecodeAudioCallBack, fPlayDataCallBack) {
  return false;
}

void ZQVmsSDK::stopSwitchLive(const Channel &, const Device &, void *) {}

// Not built yet: no platform alarm callback is registered.
void ZQVmsSDK::setSDKAlarmCallBackWithVms(void *) {}

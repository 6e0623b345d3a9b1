#pragma once
// The app's device record. Only what the stores of this folder read is here
// so far; the device manager's fields join it in this same class.

#include <cstdint>
#include <string>

#include "app/foundation/yy_json_helper.h"

struct ZQDeviceInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQDeviceInfoBean)
  std::string deviceId;
  std::string deviceOnlyId;
  std::string deviceName;
  int32_t DVRType = 0;  // 0 camera, 1 recorder, 2 video-management platform

  std::string getDeviceName() const { return deviceName; }

  static void yyDeclareFields(YYFields<ZQDeviceInfoBean> &f) {
    f.field("deviceId", &ZQDeviceInfoBean::deviceId)
        .field("deviceOnlyId", &ZQDeviceInfoBean::deviceOnlyId)
        .field("deviceName", &ZQDeviceInfoBean::deviceName)
        .field("DVRType", &ZQDeviceInfoBean::DVRType);
  }
};

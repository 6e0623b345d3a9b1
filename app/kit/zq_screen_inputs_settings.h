#pragma once
// The typed inputs of the settings and service screens (app/settings/screens)
// opened with ZQOpen (app/kit/screens/zq_open.h) from other areas.

#include <memory>

#include "app/foundation/zq_device_info_bean.h"

// A recorder's diagnosis choice: the recorder itself or one of its channels.
struct ZQDeviceListInput {
  static constexpr const char *kIdentifier = "ZQDeviceListViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// The diagnosis export of one device.
struct ZQDiagnosisExportInput {
  static constexpr const char *kIdentifier = "ZQDiagnosisExportViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

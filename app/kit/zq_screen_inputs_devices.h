#pragma once
// The typed inputs of the device screens (app/devices/screens), opened with
// ZQOpen (app/kit/screens/zq_open.h) by the device list and by screens of
// other areas. Each names its screen's routing identifier.

#include <memory>
#include <string>

#include "app/foundation/zq_device_info_bean.h"

// Which form the manual add opens on.
enum class ZQAddDeviceStart {
  Address = 0,           // the address form, beside the DDNS form
  RegistrationCode = 3,  // the registration-code form, from the QR scanner
};

// The manual add.
struct ZQAddDeviceInput {
  static constexpr const char *kIdentifier = "ZQAddDeviceViewController";
  ZQAddDeviceStart start = ZQAddDeviceStart::Address;
};

// The add-mode chooser: no input.
struct ZQAddDeviceTypeChooseInput {
  static constexpr const char *kIdentifier = "ZQAddDeviceTypeChooseViewController";
};

// The edit form of a LAN device: the record, or without one the device
// manager's `deviceId` text of it.
struct ZQModifyLocalDeviceInput {
  static constexpr const char *kIdentifier = "ZQModifyLocalDeviceViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::string deviceId;
  // The fisheye's protocol switch, rather than the user's edit.
  bool switchSdkAutomatically = false;
};

// The edit form of a cloud device: the record, or without one the device
// manager's `deviceId` text of it.
struct ZQModifyCloudDeviceInput {
  static constexpr const char *kIdentifier = "ZQModifyCloudDeviceViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::string deviceId;
  // The fisheye's protocol switch, rather than the user's edit.
  bool switchSdkAutomatically = false;
};

#pragma once
// The typed inputs of the device screens (app/devices/screens), opened with
// ZQOpen (app/kit/screens/zq_open.h) by the device list and by screens of
// other areas. Each names its screen's routing identifier.

#include <memory>
#include <string>
#include <vector>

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

struct ZQDiscoveryDeviceInfoBean;  // app/devices/zq_discovery_device_info_bean.h

// The QR scanner's kinds of scanning (the numbers are the older integers').
enum class ZQScanQRCodeKind : unsigned {
  AddDevice = 2,     // a device's add with a cloud account
  Recovery = 3,      // a device password's recovery
  QuickAdd = 4,      // the quick add without an account
  RegisterCode = 5,  // the Wi-Fi set-up's registration code
};

// The QR scanner of one kind of scanning.
struct ZQScanQRCodeInput {
  static constexpr const char *kIdentifier = "ZQScanQRCodeViewController";
  ZQScanQRCodeKind qrType = ZQScanQRCodeKind::AddDevice;
};

// The LAN search, the quick add and the older device's password recovery:
// no input.
struct ZQAutoSearchDeviceInput {
  static constexpr const char *kIdentifier = "ZQAutoSearchDeviceViewController";
};
struct ZQQuickAddDeviceInput {
  static constexpr const char *kIdentifier = "ZQQuickAddDeviceViewController";
};
struct ZQOtherReSetDevicePwdInput {
  static constexpr const char *kIdentifier = "ZQOtherReSetDevicePwdViewController";
};

// The device list's section, as the quick add's end and the account pages
// put it in place: no input.
struct ZQDevicesManagerSectionInput {
  static constexpr const char *kIdentifier = "DevicesManagerNavigationController";
};

// The name step of a quick add: the device logged in by the quick add.
struct ZQDeviceNameInputInput {
  static constexpr const char *kIdentifier = "ZQDeviceNameInputViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// What the device account screen does with the account it asks for.
enum class ZQDeviceAccountMode {
  AddDevices = 0,       // it adds the devices it was handed itself
  HandAccountBack = 1,  // the new-device screen's add: it hands the account back
};

// The device account screen of found LAN devices.
struct ZQDeviceAccountInput {
  static constexpr const char *kIdentifier = "ZQDeviceAccountViewController";
  ZQDeviceAccountMode mode = ZQDeviceAccountMode::AddDevices;
  // The time settings come next (its button says so).
  bool needsDaylight = false;
  // The devices it adds (AddDevices).
  std::vector<std::shared_ptr<ZQDiscoveryDeviceInfoBean>> devices;
};

// The new-device screen: the devices the launch search found.
struct ZQFindNewDeviceInput {
  static constexpr const char *kIdentifier = "ZQFindNewDeviceViewController";
  std::vector<std::shared_ptr<ZQDiscoveryDeviceInfoBean>> devices;
};

// Where a recovered password is sent: the bound mailbox or phone.
enum class ZQRecoveryContact { Mailbox = 0, Phone = 1 };

// The page that has the service send a device's password to its bound
// phone or mailbox: the masked contact and the scanned code's texts.
struct ZQShowPhoneInput {
  static constexpr const char *kIdentifier = "ZQShowPhoneViewController";
  std::string phoneString;
  ZQRecoveryContact contact = ZQRecoveryContact::Phone;
  std::string dataString, currentString;
};

// The page showing a recovered password once.
struct ZQShowDevicePwdInput {
  static constexpr const char *kIdentifier = "ZQShowDevicePwdViewController";
  std::string resultString;  // the heading, as shown
  std::string passwdString;
};

// The result page of a password sent to the bound contact; after a failure
// the texts to send again with.
struct ZQShowResultInput {
  static constexpr const char *kIdentifier = "ZQShowResultViewController";
  std::string resultString;  // as shown
  bool isSuccess = false;
  ZQRecoveryContact contact = ZQRecoveryContact::Phone;
  std::string dataString, currentString;
};

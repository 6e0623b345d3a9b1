#pragma once
// The LAN-device edit form without widgets: what the two forms (address and
// port, or DDNS domain and server) show for a device, which rows a device
// kind keeps, what typing the address field takes, the checks that turn the
// visible form into a new LAN row, and the comparisons that decide between
// closing, a name-only save and a new login.

#include <cstdint>
#include <memory>
#include <string>

#include "app/foundation/zq_local_device_info_bean.h"

class ZQDeviceInfoBean;

// The visible form's values. The address form uses `address` and `port`,
// the DDNS form `domain` and `server`; the rest are shared.
struct ZQModifyLocalDeviceForm {
  bool isJQDDNS = false;
  std::string name;
  std::string address;
  std::string port;
  std::string domain;
  std::string server;
  std::string userName;
  std::string password;
  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  std::string sdkTypeProtocol = "Default";
  // The owner's leave to send the password unencrypted to a Basic-only
  // device; unticked and saved, it is undone and the device refused again.
  bool allowPlainBasic = false;
};

// Which rows a device keeps, and whether the form may be typed in.
struct ZQModifyLocalDeviceLayout {
  bool playbackRowShown = true;
  bool protocolRowShown = true;      // the address form's
  bool ddnsProtocolRowShown = true;  // the DDNS form's
  int liveRowTopOffset = 0;          // points
  bool editable = true;
};

class ZQModifyLocalDeviceRules {
 public:
  using Row = std::shared_ptr<ZQLocalDeviceInfoBean>;

  static constexpr int64_t kNameLimit = 64;
  static constexpr int64_t kAddressLimit = 255;
  static constexpr int64_t kPortLimit = 5;
  static constexpr int64_t kUserLimit = 20;
  // What the demo device's port and password fields show instead of its own.
  static constexpr const char *kDemoPort = "6060";
  static constexpr const char *kDemoPassword = "******";

  // A stored address holding a slash is a DDNS domain and server.
  static bool isJQDDNSAddress(const std::string &ip);
  // The form as the device's LAN row fills it; an empty stored protocol
  // reads (and is written back) as "Default".
  static ZQModifyLocalDeviceForm formOf(ZQDeviceInfoBean &device);
  static ZQModifyLocalDeviceLayout layoutOf(const ZQDeviceInfoBean &device);

  // Text the address field accepts: Latin letters, digits, '-' and '.'.
  static bool isAddressText(const std::string &inserted);

  // The protocol label's text on loading (the device's probed kind in
  // brackets after "Default") and after a choice.
  static std::string protocolLabelOnLoad(const std::string &protocol, const std::string &sdkType);
  static std::string protocolLabel(const std::string &protocol);
  // The protocol a label stands for: "SDK2", "SDK3", else "Default".
  static std::string protocolOfLabel(const std::string &label);

  // The new LAN row of the visible form, or null after the check that
  // failed showed its warning.
  static Row localCheck(const ZQModifyLocalDeviceForm &form);
  // A row with these address, port, user, password and protocol needs a
  // new login.
  static bool isNeedReload(const ZQLocalDeviceInfoBean &fresh, const ZQLocalDeviceInfoBean &stored);
  // The credentials and protocol are the stored ones (the new address is
  // then refused when another device of the list has it).
  static bool sameCredentials(const ZQLocalDeviceInfoBean &fresh,
                              const ZQLocalDeviceInfoBean &stored);
  // Back asks first when the form differs from the stored device.
  static bool isFormChanged(const ZQModifyLocalDeviceForm &form, ZQDeviceInfoBean &device);
};

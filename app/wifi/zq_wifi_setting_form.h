#pragma once
// The Wi-Fi settings page of the older set-up flow without widgets: the
// camera's name, the network's name and password as the fields hold them,
// the reveal button, Next, the typing limits and what Next does with the
// flow's record. Passwords are remembered per network name through the
// installed look-up and store (the keychain cache in the app).
//
// A password filled in from memory is shown as dots and cannot be revealed:
// the first edit of the field replaces it whole (a deletion empties it), so
// the reveal button only ever shows what the user typed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/text/zq_verify_input_util.h"
#include "app/wifi/zq_wifi_add_info_bean.h"

struct ZQWifiSettingServices {
  // 0 no network, 1 mobile data, 2 Wi-Fi, -1 other.
  std::function<int()> networkStatus;
  // The joined network's name; nothing when it cannot be read.
  std::function<std::optional<std::string>()> wifiName;
  std::function<std::optional<std::string>(const std::string &ssid)> rememberedPassword;
  std::function<void(const std::string &ssid, const std::string &password)> rememberPassword;
  // The reachability monitor, WiFiInfoTool and ZQWiFiPasswordCache::shared().
  static ZQWifiSettingServices app();
};

// The page's seven orientation-dependent lengths (points).
struct ZQWifiSettingConstants {
  double navigationHeight = 64;
  double leftBarButtonLeft = 0, rightBarButtonRight = 0;
  double wifiNameViewLeft = 0, wifiNameViewRight = 0;
  double bottomViewHeight = 140;
  double nextButtonBottom = 60;
  static ZQWifiSettingConstants forOrientation(bool landscape, bool notched);
};

class ZQWifiSettingForm {
 public:
  enum class Field { DeviceName, WifiName, Password, Other };
  static int64_t limitFor(Field field);

  explicit ZQWifiSettingForm(ZQWifiSettingServices services);

  std::string deviceName;
  std::string wifiName;
  std::string password;
  bool secureEntry = true;
  bool revealVisible = true;
  bool revealSelected = false;
  bool nextEnabled = false;
  // The password field holds a remembered password the user has not edited.
  bool passwordFilledIn = false;

  // A field's text changed (typed, pasted or cut to the limit): a new
  // network name brings its remembered password; Next follows.
  void textDidChange(Field field);
  void fillWifiPassword();
  // Whether the edit of `input` (the field's text and selection) may happen;
  // when not, `input.text` may hold what the field is to show instead.
  bool shouldChange(Field field, ZQTextInput &input, ZQTextRange range,
                    const std::string &replacement);
  void toggleReveal();

  enum class Reading { Unchanged, Updated, NotOnWiFi };
  // Reads the joined network at appearance and on return to the
  // foreground; the caller alerts for NotOnWiFi.
  Reading updateWifiName();

  enum class Next { Refused, OpenQRCode, OpenConnectAp, Stay };
  // Checks the password (the input check shows its toast), writes the three
  // values into the record and remembers the password for the network.
  Next next(ZQWiFiAddInfoBean &info);

 private:
  void updateNext();
  ZQWifiSettingServices services_;
};

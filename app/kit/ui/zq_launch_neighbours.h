#pragma once
// The start-up screens' helpers the kit's prompts and base screens consult:
// the launch-time LAN search, the upgradable-device search, the cloud notice,
// the app-version check and the launch advertisement. Those screens come
// later; until then these hold the state they would report, so that tests
// (and the screens, once built) set it.

class ZQLaunchSearchUtils {
 public:
  static ZQLaunchSearchUtils *sharedInstance();
  // True while the launch search's new-device screen is up: base screens
  // then dismiss nothing they presented.
  bool isFindNewDeviceVC() const { return isFindNewDeviceVC_; }
  void setIsFindNewDeviceVC(bool up) { isFindNewDeviceVC_ = up; }

 private:
  bool isFindNewDeviceVC_ = false;
};

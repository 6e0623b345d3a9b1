#include "app/wifi/zq_wifi_setting_form.h"

#include "app/system/qmtk_network_util.h"
#include "app/text/zq_string_ext.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_password_cache.h"

ZQWifiSettingServices ZQWifiSettingServices::app() {
  ZQWifiSettingServices s;
  s.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  s.wifiName = [] { return WiFiInfoTool::fetchWiFiName(); };
  s.rememberedPassword = [](const std::string &ssid) {
    return ZQWiFiPasswordCache::shared().password(ssid);
  };
  s.rememberPassword = [](const std::string &ssid, const std::string &password) {
    ZQWiFiPasswordCache::shared().save(ssid, password);
  };
  return s;
}

ZQWifiSettingConstants ZQWifiSettingConstants::forOrientation(bool landscape, bool notched) {
  ZQWifiSettingConstants c;
  const double side = landscape && notched ? 44 : 0;
  c.navigationHeight = !landscape && notched ? 88 : 64;
  c.leftBarButtonLeft = c.rightBarButtonRight = side;
  c.wifiNameViewLeft = c.wifiNameViewRight = side;
  c.bottomViewHeight = landscape ? 55 : 140;
  c.nextButtonBottom = landscape ? 10 : 60;
  return c;
}

int64_t ZQWifiSettingForm::limitFor(Field field) {
  switch (field) {
    case Field::DeviceName: return 64;
    case Field::WifiName: return 32;
    case Field::Password: return 63;
    case Field::Other: break;
  }
  return 25;
}

ZQWifiSettingForm::ZQWifiSettingForm(ZQWifiSettingServices services)
    : services_(std::move(services)) {}

void ZQWifiSettingForm::updateNext() { nextEnabled = !deviceName.empty() && !wifiName.empty(); }

void ZQWifiSettingForm::textDidChange(Field field) {
  if (field == Field::WifiName) fillWifiPassword();
  if (field == Field::Password) {
    // Whatever the field holds now is no longer the remembered text.
    passwordFilledIn = false;
    revealVisible = true;
  }
  updateNext();
}

void ZQWifiSettingForm::fillWifiPassword() {
  if (wifiName.empty()) return;
  std::optional<std::string> remembered;
  if (services_.rememberedPassword) remembered = services_.rememberedPassword(wifiName);
  password = remembered.value_or("");
  passwordFilledIn = !password.empty();
  secureEntry = true;
  revealVisible = password.empty();
  revealSelected = false;
  updateNext();
}

bool ZQWifiSettingForm::shouldChange(Field field, ZQTextInput &input, ZQTextRange range,
                                     const std::string &replacement) {
  if (field == Field::Password) {
    revealVisible = true;
    if (passwordFilledIn) {
      // The remembered text goes whole; the edit applies to an empty field.
      passwordFilledIn = false;
      ZQTextInput empty;
      if (ZQVerifyInputUtil::limitInputTextField(&empty, nullptr, {0, 0}, replacement,
                                                 limitFor(field)))
        empty.text = replacement;
      input.text = empty.text;
      input.selectionLocation = ZQStringExt::utf16Length(empty.text);
      input.selectionLength = 0;
      return false;
    }
  }
  return ZQVerifyInputUtil::limitInputTextField(&input, nullptr, range, replacement,
                                                limitFor(field));
}

void ZQWifiSettingForm::toggleReveal() {
  if (!revealVisible) return;
  revealSelected = !revealSelected;
  secureEntry = !secureEntry;
}

ZQWifiSettingForm::Reading ZQWifiSettingForm::updateWifiName() {
  const int status = services_.networkStatus ? services_.networkStatus() : 0;
  if (status != 2) return Reading::NotOnWiFi;
  const std::string ssid = services_.wifiName ? services_.wifiName().value_or("") : "";
  if (ssid == wifiName) return Reading::Unchanged;
  wifiName = ssid;
  fillWifiPassword();
  updateNext();
  return Reading::Updated;
}

ZQWifiSettingForm::Next ZQWifiSettingForm::next(ZQWiFiAddInfoBean &info) {
  if (!password.empty() && !ZQVerifyInputUtil::verifyWiFiPassWord(password)) return Next::Refused;
  info.deviceName = deviceName;
  info.wifiName = wifiName;
  info.wifiPassword = password;
  if (services_.rememberPassword) services_.rememberPassword(wifiName, password);
  if (info.wifiDevAddMode == 0) return Next::OpenQRCode;
  if (info.wifiDevAddMode == 1) return Next::OpenConnectAp;
  return Next::Stay;
}

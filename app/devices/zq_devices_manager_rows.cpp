#include "app/devices/zq_devices_manager_rows.h"

#include "app/foundation/zq_share_device_info_bean.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"

namespace zq_devices_manager {

namespace {

std::string tr(const char *key) { return platform::Localizer::localizedString(key); }

struct Icons {
  const char *online, *offline;
};

Icons iconsOf(const ZQDeviceInfoBean &device) {
  if (device.isShareDevice()) return {"共享设备", "共享设备灰"};
  if (device.isQuickAddDevice()) return {"免注册添加设备", "免注册添加设备灰"};
  if (device.isCloudDevice()) return {"云设备", "云设备灰"};
  return {"本地设备", "本地设备灰"};
}

}  // namespace

std::string typeWordOf(const ZQDeviceInfoBean &device) {
  if (device.isACSDevice()) return "ACS";
  if (device.isShareDevice() && device.deviceShareType() == 3) return "IPC";
  switch (device.DVRType()) {
    case 0: return "IPC";
    case 1: return "NVR";
    case 2: return "VMS";
    default: return tr("未知");
  }
}

std::string wifiSignalImage(int32_t signal) {
  if (signal >= 1 && signal <= 25) return "WiFiSignal_5";
  if (signal >= 26 && signal <= 50) return "WiFiSignal_4";
  if (signal >= 51 && signal <= 75) return "WiFiSignal_3";
  if (signal >= 76 && signal <= 99) return "WiFiSignal_2";
  if (signal == 100) return "WiFiSignal_1";
  return "WiFiSignal_6";
}

RowLook rowLookOf(ZQDeviceInfoBean &device, const std::string &loginRefusal) {
  RowLook look;
  look.name = device.getDeviceName();
  look.online = device.isShowDeviceOnLine();
  const auto upgrade = device.upgradeInfo();
  look.redDot =
      look.online && upgrade && upgrade->isNewFirmwareVersion() && !device.isQuickAddDevice();
  look.typeWord = typeWordOf(device);
  look.typeText = platform::stringWithFormat("%@:%@", tr("类型"), look.typeWord);
  look.wifiTitle = platform::stringWithFormat("%@:", tr("Wi-Fi信号"));
  look.wifiShown = !device.getWifiName().empty();
  look.wifiImage = wifiSignalImage(device.getWifiSignal());
  if (device.isDemoDevice()) {
    look.icon = "本地设备";
    look.nameColor = kNameOnline;
    look.detailColor = kDetailOnline;
    look.offlineLabelHidden = true;
    return look;
  }
  const Icons icons = iconsOf(device);
  look.icon = look.online ? icons.online : icons.offline;
  look.nameColor = look.online ? kNameOnline : kOffline;
  look.detailColor = look.online ? kDetailOnline : kOffline;
  look.offlineLabelHidden = look.online;
  if (!look.online && !loginRefusal.empty())
    look.typeText = tr(device.loginHold().until > 0 ? "账号已锁定，请稍后再试"
                                                    : "密码错误，请编辑设备修改密码");
  return look;
}

std::string countText(int64_t total, int64_t online) {
  // A translation marks its two numbers with a bare "%", in this order.
  std::string format;
  for (char c : tr("共%台，在线%台")) {
    format += c;
    if (c == '%') format += 'd';
  }
  return platform::stringWithFormat(format, total, online);
}

std::string countTextOf(const DeviceList &all) {
  int64_t online = 0;
  for (const Device &d : all)
    if (d && d->isShowDeviceOnLine()) ++online;
  return countText(static_cast<int64_t>(all.size()), online);
}

DeviceList filterByKeyword(const DeviceList &all, const std::string &keyword) {
  DeviceList out;
  for (const Device &d : all) {
    if (!d) continue;
    const std::string name = d->getDeviceName();
    if (!name.empty() && ZQStringExt::containsString(name, keyword, false)) out.push_back(d);
  }
  return out;
}

bool acceptsPull(double nowSeconds, double lastTime) {
  return nowSeconds - lastTime >= kPullInterval;
}

std::string reloadResultToast(const std::string &deviceName, int64_t result) {
  const char *key = nullptr;
  if (result == 2 || result == 3)
    key = "登录中，请稍后...";
  else if (result == 1)
    key = "更新通道失败，请检视网络后重试";
  else if (result == 0)
    key = "更新通道成功";
  if (!key) return "";
  return platform::stringWithFormat("%@ %@", deviceName, tr(key));
}

}  // namespace zq_devices_manager

#pragma once
// What the devices manager shows of its list: each row's texts, icon,
// colours and marks for the device's kind and state, the count line, the
// name search and the pull-to-refresh gate. The screen draws these; they
// read the device records only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/zq_kit_palette.h"

namespace zq_devices_manager {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using DeviceList = std::vector<Device>;

// Colours of the row texts.
inline constexpr std::uint32_t kNameOnline = ZQKitPalette::kBlack;
inline constexpr std::uint32_t kDetailOnline = ZQKitPalette::kGreyText;
inline constexpr std::uint32_t kOffline = ZQKitPalette::kFaint;

struct RowLook {
  std::string name;
  std::string typeWord;  // "IPC", "NVR", "VMS", "ACS" or the localised "未知"
  std::string typeText;  // "类型:IPC", localised
  std::string icon;      // picture name of the kind icon
  bool online = false;
  bool redDot = false;
  std::uint32_t nameColor = kNameOnline, detailColor = kDetailOnline;
  bool offlineLabelHidden = true;
  bool wifiShown = false;
  std::string wifiTitle;  // "Wi-Fi信号:", localised; measured even when hidden
  std::string wifiImage;
};

std::string typeWordOf(const ZQDeviceInfoBean &device);
std::string wifiSignalImage(int32_t signal);
// `loginRefusal`: what the device's account said when it refused the saved
// password and the app holds that password back (empty: nothing held). An
// offline device that was refused tells so on its type line, with what to
// do, rather than a type it could not be asked for.
RowLook rowLookOf(ZQDeviceInfoBean &device, const std::string &loginRefusal = {});

// "共%台，在线%台" localised, its bare "%" taken as the total, then the
// online count.
std::string countText(int64_t total, int64_t online);
std::string countTextOf(const DeviceList &all);

// The devices whose shown name holds `keyword`, case and diacritics
// ignored, in the list's order; a device without a name never matches.
DeviceList filterByKeyword(const DeviceList &all, const std::string &keyword);

// A pull within this many seconds of the last accepted one asks nothing.
inline constexpr double kPullInterval = 6.0;
bool acceptsPull(double nowSeconds, double lastTime);

// The toast of a device's reload result ("" for none).
std::string reloadResultToast(const std::string &deviceName, int64_t result);

}  // namespace zq_devices_manager

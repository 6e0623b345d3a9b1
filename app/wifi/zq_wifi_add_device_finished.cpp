/*
 * Runs the finished page's countdown and saves the default daylight-saving setting on leaving.
 * start() has to come before tick(), which does nothing while the page is not counting.
 */
#include "app/wifi/zq_wifi_add_device_finished.h"

#include "app/wifi/zq_wifi_default_daylight.h"
#include "platform/foundation/localizer.h"

ZQWifiAddDeviceFinished::ZQWifiAddDeviceFinished(ZQDeviceAddBatchServices services,
                                                 std::shared_ptr<ZQDeviceInfoBean> device,
                                                 bool isSimplifiedChinese)
    : services_(std::move(services)),
      device_(std::move(device)),
      isSimplifiedChinese_(isSimplifiedChinese) {}

bool ZQWifiAddDeviceFinished::start() {
  count_ = 5;
  counting_ = !switchesToDaylightSavingTimeView();
  return counting_;
}

ZQWifiAddDeviceFinished::Tick ZQWifiAddDeviceFinished::tick() {
  if (!counting_) return Tick::None;
  const int n = count_;
  count_ = n - 1;
  // Tests the count from before the decrement: from 5, five ticks show 4 down to 0 and the sixth
  // finishes.
  if (n <= 0) {
    counting_ = false;
    return Tick::Finish;
  }
  return Tick::Shown;
}

std::string ZQWifiAddDeviceFinished::countdownLine() const {
  const std::string text = platform::Localizer::localizedString("s后自动跳转");
  // The finishing tick leaves the count at -1, which is shown as 0.
  const std::string number = std::to_string(count_ < 0 ? 0 : count_);
  // Without a place for the number (the key itself has none) it leads.
  if (text.find('%') == std::string::npos) return number + text;
  std::string out;
  for (char c : text) {
    if (c == '%')
      out += number;
    else
      out += c;
  }
  return out;
}

void ZQWifiAddDeviceFinished::finishAddWiFiDevice() {
  // Stopped before the save, so a late timer tick answers None and cannot finish twice.
  counting_ = false;
  zqWiFiSaveDefaultDaylightSetting(services_, device_);
}

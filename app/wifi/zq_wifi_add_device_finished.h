#pragma once
// The finished page of the older set-up flow without its widgets: the
// five-second countdown that leaves the add flow by itself, the choice to
// send the user to the daylight-saving screen first (any language but
// Simplified Chinese), and the default daylight-saving setting written each
// time the page leaves. The page drives `tick()` once a second from its
// timer; once the daylight-saving screen has been pushed nothing counts
// down, so the page never pops that screen away by itself.

#include <memory>
#include <string>

#include "app/devices/zq_device_add_batch_services.h"

class ZQDeviceInfoBean;

class ZQWifiAddDeviceFinished {
 public:
  enum class Tick { Shown, Finish, None };

  ZQWifiAddDeviceFinished(ZQDeviceAddBatchServices services,
                          std::shared_ptr<ZQDeviceInfoBean> device, bool isSimplifiedChinese);

  const std::shared_ptr<ZQDeviceInfoBean> &wifiAddDeviceInfo() const { return device_; }
  bool isSimplifiedChinese() const { return isSimplifiedChinese_; }
  // Whether the page opens the daylight-saving screen as it loads.
  bool switchesToDaylightSavingTimeView() const { return !isSimplifiedChinese_; }

  // viewDidLoad: the countdown starts at 5 unless the daylight-saving
  // screen is pushed; answers whether the page runs its timer.
  bool start();
  bool counting() const { return counting_; }
  int timerCurrentCount() const { return count_; }
  // One second: Shown (the line shows the new count), Finish (the timer
  // stops; the page calls finishAddWiFiDevice), None (not counting).
  Tick tick();
  // viewDidDisappear: the countdown stops for good.
  void stop() { counting_ = false; }
  // The countdown line for the current count.
  std::string countdownLine() const;

  // The default daylight-saving setting; the page then leaves the flow.
  void finishAddWiFiDevice();

 private:
  ZQDeviceAddBatchServices services_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  bool isSimplifiedChinese_ = true;
  bool counting_ = false;
  int count_ = 5;
};

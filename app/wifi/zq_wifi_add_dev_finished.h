#pragma once
// The newer flow's finish step without widgets. A local camera whose
// settings went by QR code is found on the LAN here and added (the shared
// LAN-add routine); every other camera is already known and the step
// succeeds at once. On success the Chinese interface counts down 5 to 0
// and hands over on the sixth tick (or at once on the button), storing the
// default time setting; any other language hands over at once (to the
// daylight-saving page). The hand-over happens once. States and texts
// change on the main queue; the search and the add run on a background
// queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/wifi/zq_wifi_add_dev_layouts.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_add_device_finished.h"

class ZQWiFiAddDevFinished : public std::enable_shared_from_this<ZQWiFiAddDevFinished> {
 public:
  using Work = std::function<void()>;
  enum Status : uint64_t { kAdding = 0, kSucceeded = 1, kFailed = 2 };

  // Each called on the main queue.
  struct Ui {
    std::function<void()> showAdding;
    // The Chinese success page with its first count line.
    std::function<void(const std::string &countLine)> showSucceeded;
    std::function<void(const std::string &countLine)> showCount;
    std::function<void(const std::string &titleKey, const std::string &subTitleKey)> showFailed;
    // Start or stop the one-second timer that calls tick().
    std::function<void(bool run)> setTimer;
    // onWiFiFinishedViewAddDevSucceed.
    std::function<void()> handOver;
  };
  struct Queues {
    std::function<void(Work)> background;
    std::function<void(Work)> main;
  };

  ZQWiFiAddDevFinished(ZQWiFiAddDevModelRef model, Ui ui, Queues queues, bool english);

  // updateControlsWhenFirstAppear.
  void start();
  // countdownTimerMethodPerform.
  void tick();
  // "重试" after a failure; else the hand-over now.
  void finishButton();
  // The default time setting of the added camera (Chinese interface).
  void saveDaylightSavingTimeParam();

  uint64_t addDevStatus() const { return status_; }
  int timerCurrentCount() const { return countdown_ ? countdown_->timerCurrentCount() : 5; }
  bool english() const { return english_; }
  const ZQWiFiAddDevModelRef &model() const { return model_; }

 private:
  void discoveryLocalDevice();
  void enterAdding();
  void enterSucceeded();
  void enterFailed(const std::string &title, const std::string &subTitle);
  void handOver();

  ZQWiFiAddDevModelRef model_;
  Ui ui_;
  Queues queues_;
  bool english_ = false;
  uint64_t status_ = kAdding;
  bool handedOver_ = false;
  std::unique_ptr<ZQWifiAddDeviceFinished> countdown_;
};

// The page body's frames in its content view, `width` wide; the subtitle
// as high as its text needs.
struct ZQWiFiAddDevFinishedLayout {
  ZQWiFiRect image, title, subTitle, button;
  double contentHeight = 0;
  // The width the subtitle's text is measured at.
  static double subTitleWidth(const ZQWiFiAddDevMetrics &m, double width);
  static ZQWiFiAddDevFinishedLayout compute(const ZQWiFiAddDevMetrics &m, double width,
                                            double subTitleHeight);
};

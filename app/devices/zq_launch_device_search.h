#pragma once
// The launch search behind the UI kit's `ZQLaunchSearchUtils`: after a start
// or a return to the foreground on Wi-Fi it looks for recorders and
// platforms the account could add, and when the screens allow, hands the
// new-device prompt to the kit's prompt queue. It holds the user's switch
// for that prompt ("ADD_DEVICE_ALERT_FLAG" stores its inverse). A second
// duty: the cloud recorders and platforms the new-device screen added get
// the phone's time and daylight-saving rule, those whose login failed again
// every 60 s until none fails.
//
// Qt-free: the screens' side (the stack test, the prompt, the new-device
// screen) comes in through `Ui`, installed by app/devices/screens.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/devices/zq_discovery_device_info_bean.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/kit/zq_launch_checks.h"
#include "platform/foundation/task_queue.h"
#include "platform/foundation/timer.h"

class ZQLaunchDeviceSearch : public ZQLaunchSearchUtils {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Devices = std::vector<ZQDiscoveryDeviceInfoBean>;

  static constexpr double kPromptDelaySeconds = 1.0;
  static constexpr double kDaylightIntervalSeconds = 60.0;
  static constexpr int kNetworkWiFi = 2;  // QMTKNetworkUtil's Wi-Fi status

  // The screens' side. Each runs on the main queue.
  struct Ui {
    // Answers whether the screens now up allow the prompt, and records the
    // top screen as the one to present over.
    std::function<void(std::function<void(bool)>)> mayShowPrompt;
    // Hands the prompt to the UI kit's prompt queue.
    std::function<void()> showPrompt;
    // Marks the prompt's "don't remind me" box.
    std::function<void(bool selected)> markKnownButton;
  };

  // The daylight-saving jobs' device calls, per kind of device.
  struct DaylightCalls {
    // Leaves the outcome in the device's `lastErrorCode`.
    std::function<void(const Device &, const std::string &user, const std::string &password)>
        cloudLogin;
    std::function<bool(const ZQSystemTimeBean &, const Device &)> setSystemTime;
    std::function<void(const Device &)> logout;
  };

  struct Seams {
    ZQAppStorage *storage = nullptr;
    std::function<int()> networkStatus;
    std::function<ZQLocalDeviceAutoSearchUtil &()> search;
    std::function<void(const std::string &name)> post;
    // The main queue: now and after a wait.
    std::function<void(std::function<void()>)> onMain;
    std::function<void(double seconds, std::function<void()>)> onMainAfter;
    std::shared_ptr<platform::TaskQueue> background;
    // The local-network permission, asked after each launch search.
    std::function<void()> requestLocalNetworkPermission;
    DaylightCalls platformCalls;  // DVRType 2
    DaylightCalls recorderCalls;  // any other
    // A repeating timer on the main loop.
    std::function<std::shared_ptr<platform::Timer>(double, std::function<void()>)> makeTimer;
  };
  static Seams appSeams();

  ZQLaunchDeviceSearch();
  explicit ZQLaunchDeviceSearch(Seams seams);

  void setUi(Ui ui);

  // --- ZQLaunchSearchUtils
  bool isOnLaunchSearch() const override;
  void setAlertKnownButtonSelected(bool selected) override;
  void setIsOnLaunchSearch(bool on) override;
  void isNeedShowAlertViewWithBlock(std::function<void(bool need)> block) override;
  void findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(bool loadDiscovery,
                                                              std::function<void()> done) override;
  void showAlertView() override;
  void discoveryDevice(std::function<void()> done) override;
  std::size_t deviceListCount() const override;

  // The devices of the last launch search.
  Devices deviceList() const;

  // The prompt's actions, from its buttons.
  void promptLaterTapped();
  // "去添加": the devices for the new-device screen; its back block is
  // `newDeviceScreenClosed`.
  Devices promptAddTapped();
  void newDeviceScreenPresented();
  void newDeviceScreenClosed();
  // "不再提示" toggled to `checked`.
  void promptNoWarningToggled(bool checked);

  // --- daylight saving
  std::vector<Device> daylightArray() const;
  void setDaylightArray(std::vector<Device> devices);
  void addDaylightDevice(const Device &device);
  // Made on first use; firing it runs a pass at once.
  std::shared_ptr<platform::Timer> daylightTimer();
  bool hasDaylightTimer() const;
  // One pass over `daylightArray` (the timer's action), on the main queue.
  void setDaylight();
  // The two jobs: false (and the device in `failed`) when it stays pending.
  bool VMS_CloudSetDayLightWithDeviceInfo(const Device &device, const ZQSystemTimeBean &time);
  bool NVR_CloudSetDayLightWithDeviceInfo(const Device &device, const ZQSystemTimeBean &time);

 private:
  bool onWiFi() const;
  // One launch search now; discoveryDevice holds it until the consent.
  void searchNow(std::function<void()> done);
  bool runDaylightJob(const DaylightCalls &calls, const char *tag, const Device &device,
                      const ZQSystemTimeBean &time);
  std::string systemTimeKey(const Device &device) const;

  Seams seams_;
  Ui ui_;
  mutable std::mutex listMutex_;
  Devices deviceList_;
  mutable std::mutex daylightMutex_;
  std::vector<Device> daylightArray_;
  std::shared_ptr<platform::Timer> daylightTimer_;
  bool passRunning_ = false;
  // The searches asked before the consent, run as one once it is stored.
  std::mutex consentMutex_;
  std::vector<std::function<void()>> awaitingConsent_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

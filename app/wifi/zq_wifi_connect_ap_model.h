#pragma once
// The steps of the access-point page of the older set-up flow, one state
// number at a time: the user joins the camera's set-up network, the home
// network's settings go to the camera over ZEZE, and the camera is then
// bound to the cloud account or found and added on the LAN.
//
// User states (0, 2, 4, 6, 7, 9, 11) are shown by the page; work states (1,
// 3, 5, 8, 10) run on the global queue. Each change reaches the page as one
// main-queue post carrying the state and its reason together. The page owns
// the model; work still running when the page goes finishes without it.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/wifi/zq_wifi_add_info_bean.h"
#include "app/wifi/zq_wifi_setup_services.h"

class ZQDeviceInfoBean;

struct ZQWifiConnectApUpdate {
  enum class Kind {
    // A work step started: hide the bar buttons, show the working view.
    Working,
    // A user state to show, with its reason.
    State,
    // The cloud answered that another account owns the camera: ask whether
    // to add it as a local device (answerLocalAdd).
    AskLocalAdd,
    // Push the finished page with `device`.
    Finish,
  };
  Kind kind = Kind::State;
  int64_t state = 0;
  std::string reason;
  std::shared_ptr<ZQDeviceInfoBean> device;
};

class ZQWifiConnectApModel {
 public:
  using Listener = std::function<void(const ZQWifiConnectApUpdate &)>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  static constexpr int64_t kLastState = 11;
  static constexpr int kNetworkTries = 15;

  ZQWifiConnectApModel(ZQWiFiSetupServices services, ZQWiFiAddInfo info);
  ~ZQWifiConnectApModel();
  ZQWifiConnectApModel(const ZQWifiConnectApModel &) = delete;
  ZQWifiConnectApModel &operator=(const ZQWifiConnectApModel &) = delete;

  // Called on the main queue for every update.
  void setListener(Listener listener);

  int64_t connectResult() const;
  std::string errorReason() const;
  std::string devJqName() const;
  Device wifiAddDeviceInfo() const;
  const ZQWiFiAddInfo &wifiAddInfo() const;

  // Stores the state and runs it, even when it is unchanged.
  void setConnectResult(int64_t state);
  // The next button of the instructions (main queue).
  void checkCurrentWifi();
  // The failure view's button: true when the page should end the set-up.
  bool failedNextButton();
  // The answer to AskLocalAdd.
  void answerLocalAdd(bool addLocally);
  // The page goes back: a local add chosen here is undone.
  void leaving();

  static bool isUserState(int64_t state);
  // The instructions: the set-up network's name pattern and the
  // passphrase of the settings, then the return hint.
  std::string instructionText() const;
  // The registration code as logs show it: the first four and the last
  // two characters.
  static std::string maskedCode(const std::string &code);
  // A network name with the code after the set-up prefix masked.
  static std::string maskedNetworkName(const std::string &name);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

#pragma once
// The step chain of the newer flow's connect-to-access-point step: a result
// code (0-12) selects the next of the set-up model's steps, and each step's
// answer becomes the next code. Steps run one at a time on a global queue;
// every code is set on the main queue, so the code and what the screen
// shows of it live on one thread only.
//
//   0 bind (a local device skips to 2)   1 query   2 join (manual mode:
//   the QR step; no hotspot service: 10)   3 write the settings   4 LAN
//   search (a cloud device finishes)   5 finish
//   waiting for the user: 6 (cannot go on), 7 bind failed, 8 query failed,
//   10 join by hand, 11 write failed, 12 not found; 9 (join failed) goes to
//   the QR step at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/wifi/zq_wifi_add_dev_model.h"

class ZQWiFiConnectApSteps : public std::enable_shared_from_this<ZQWiFiConnectApSteps> {
 public:
  using Work = std::function<void()>;

  // What the chain reaches outside the model; every member is called on
  // the main queue, except the queues themselves.
  struct Ui {
    // The step view's new code: it shows it and, when the code is not the
    // screen's own wait, hands it back to execute().
    std::function<void(int64_t code)> setConnectResult;
    // Both header buttons hidden (codes 0-5 and 9) or shown.
    std::function<void(bool hidden)> setHeaderButtonsHidden;
    // The camera is bound to another account: "添加失败" with "取消"
    // (answerLocalAdd(false)) and "去添加" (answerLocalAdd(true)).
    std::function<void()> askLocalAdd;
    // Push the QR step; it removes this step from the stack when asked.
    std::function<void(bool removeApConnect)> switchToQRCode;
    // Push the finished step.
    std::function<void()> finish;
  };
  struct Queues {
    std::function<void(Work)> global;  // high priority, may block
    std::function<void(Work)> main;
  };

  // `cannotJoinReason` gives the text key of why this computer cannot join
  // the camera's access point by itself (no hotspot service, an old
  // system), empty when it can.
  ZQWiFiConnectApSteps(ZQWiFiAddDevModelRef model, Ui ui, Queues queues,
                       std::function<std::string()> cannotJoinReason);

  // The dispatcher: the view's new code `code` (main queue or any thread).
  void execute(int64_t code);
  void answerLocalAdd(bool addLocally);
  // The view's QR button: the QR step, which keeps this step on the stack
  // after a join by hand (code 10). Main queue.
  void switchWifiQRCodeView();
  // The standard reason: kNoHotspotKey without a hotspot service, else
  // empty.
  static std::string defaultCannotJoinReason();
  // The system version read as one decimal number ("12.4.1" is 12.4) is at
  // least `version`.
  static bool systemVersionAtLeast(double version, const std::string &systemVersion);

  static bool headerButtonsHidden(int64_t code);
  // The waits on the user: codes the view shows without a step running.
  static bool isWaiting(int64_t code);
  // The code a retry from waiting code `code` sets again; -1 for none.
  static int64_t retryCode(int64_t code);

  // The text of code 10 on a computer without a hotspot service.
  static constexpr const char *kNoHotspotKey = "本机无法自动连接设备Wi-Fi，请尝试如下操作";

 private:
  void setCode(int64_t code);
  void runStep(int64_t code);

  ZQWiFiAddDevModelRef model_;
  Ui ui_;
  Queues queues_;
  std::function<std::string()> cannotJoin_;
  int64_t current_ = -1;  // the last code set (main queue only)
};

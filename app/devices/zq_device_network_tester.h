#pragma once
// The network test of a cloud device: the delay between the device and its
// keep-alive server, read from the cloud service, and the device's upload
// speed, measured by having the device send a fixed UDP burst to a test slot
// of the service and polling the service for the share that arrived. One
// run ticks every 1.5 s on the main loop, the first tick at once, and ends
// at the latest at the twelfth tick. Main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/cloud/zq_cloud_records.h"
#include "app/net/zq_afnet_work_manager.h"

class ZQDeviceInfoBean;
namespace platform {
class Timer;
}

// What the test asks of the cloud service, the device and the phone.
class ZQDeviceNetworkTestServices {
 public:
  using Fail = std::function<void(const QMTKHttpResponse &)>;
  virtual ~ZQDeviceNetworkTestServices() = default;
  // 0 no network (QMTKNetworkUtil's numbering).
  virtual int currentNetworkStatus() = 0;
  // Whether the account's Basic credentials may go to `server` (the
  // service-area host, or a keep-alive server on the allow-list).
  virtual bool isAllowedServer(const std::string &server) = 0;
  // `server` empty: the service-area host. Replies on the main queue.
  virtual void getNetDelay(const std::string &serial, const std::string &server, Fail fail,
                           std::function<void(const ZQNetDelayBean &)> done) = 0;
  virtual void netTest(const std::string &serial, const std::string &server, Fail fail,
                       std::function<void(const ZQNetTestInfoBean &)> done) = 0;
  virtual void getNetResult(const std::string &testId, const std::string &server, Fail fail,
                            std::function<void(const ZQNetResultInfoBean &)> done) = 0;
  // Tells the device to send the burst; false when it refused (the device
  // manager has then shown why). May block: `done` runs on the main queue.
  virtual void sendBurst(const std::shared_ptr<ZQDeviceInfoBean> &device, int64_t packetSize,
                         int64_t packetNum, int64_t duration, const std::string &url,
                         std::function<void(bool ok)> done) = 0;
  virtual void toast(const std::string &text) = 0;
  virtual void errorToast(const std::string &text) = 0;
};

class ZQDeviceNetworkTest {
 public:
  static constexpr int64_t kPacketSize = 1440;
  static constexpr int64_t kPacketNum = 3600;
  static constexpr int64_t kDuration = 5;
  static constexpr double kTickSeconds = 1.5;
  static constexpr int64_t kMaxTicks = 12;

  enum class Phase { Idle, Running, Done, Closed };
  // What the test view shows.
  struct View {
    Phase phase = Phase::Idle;
    std::string startText;    // under the start button
    std::string delayText;    // "--" when none
    std::string uploadText;   // "--" when none
    std::string buttonImage;  // "speed_button_default" or the animated "speed_loading"
    bool buttonsEnabled = true;
    bool tipHidden = false;
  };

  ZQDeviceNetworkTest(std::shared_ptr<ZQDeviceNetworkTestServices> services,
                      std::shared_ptr<ZQDeviceInfoBean> device);
  ~ZQDeviceNetworkTest();
  ZQDeviceNetworkTest(const ZQDeviceNetworkTest &) = delete;
  ZQDeviceNetworkTest &operator=(const ZQDeviceNetworkTest &) = delete;

  // Called after every change of the view.
  std::function<void(const View &)> onChange;

  // Starts a run (the start button); nothing while one runs or once closed.
  void start();
  // The overlay closed: the timer stops and late replies change nothing.
  void close();

  const View &view() const { return view_; }
  int64_t progress() const { return progress_; }
  double delayTime() const { return delayTime_; }
  int64_t uploadTime() const { return uploadTime_; }
  bool hasTimer() const { return timer_ != nullptr; }
  // The server the requests go to: the keep-alive server when the account's
  // credentials may go there, else the service-area host (empty).
  std::string serverAddress() const;

  // Kilobits per second of a result's "sizeper" (share of the burst that
  // arrived, in ten-thousandths): the single-precision reading the service's
  // clients have always used. 0 for a text that is no number, and for a
  // negative or not finite one.
  static int64_t uploadSpeedForSize(const std::string &size);
  // Milliseconds of a delay reply, read in single precision; 0 as above.
  static double delayForText(const std::string &delay);
  static std::string delayLabelText(double delayTime);
  static std::string uploadLabelText(int64_t uploadTime);

 private:
  void tick();
  void stop();
  void changed();
  bool current(uint64_t run) const { return run == run_ && view_.phase == Phase::Running; }

  std::shared_ptr<ZQDeviceNetworkTestServices> services_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<platform::Timer> timer_;
  // The run replies belong to; a reply of an earlier run or after closing
  // is dropped.
  uint64_t run_ = 0;
  View view_;
  int64_t progress_ = 0;
  double delayTime_ = 0;
  int64_t uploadTime_ = 0;
  std::string testId_;
  std::string urlString_;
  // Held by the callbacks so that a reply after the test is gone is dropped.
  std::shared_ptr<bool> alive_;
};

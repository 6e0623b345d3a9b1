// The network test over a plain manager host, idle, running and finished
// with both values, with services that answer at once or never.
#include <QLabel>

#include "app/devices/shots/devices_shots.h"
#include "app/devices/screens/zq_device_network_test_overlay.h"
#include "app/devices/screens/zq_devices_manager_fake_host.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

// Answers every request at once, or (`silent`) never.
class ShotServices : public ZQDeviceNetworkTestServices {
 public:
  // The flag is fixed for the object's life; the overlay cannot change from silent to answering
  // halfway.
  explicit ShotServices(bool silent) : silent_(silent) {}
  int currentNetworkStatus() override { return 2; }
  bool isAllowedServer(const std::string &) override { return true; }
  // The failure callback is left unnamed because it is never called: a silent request leaves the
  // test waiting instead of ending it with an error. An answer arrives before this method returns,
  // so callers are re-entered from inside their own request.
  void getNetDelay(const std::string &, const std::string &, Fail,
                   std::function<void(const ZQNetDelayBean &)> done) override {
    ZQNetDelayBean b;
    b.delay = "23.45";
    if (!silent_) done(b);
  }
  void netTest(const std::string &, const std::string &, Fail,
               std::function<void(const ZQNetTestInfoBean &)> done) override {
    ZQNetTestInfoBean b;
    b.testId = "tid-shot";
    if (!silent_) done(b);
  }
  void getNetResult(const std::string &, const std::string &, Fail,
                    std::function<void(const ZQNetResultInfoBean &)> done) override {
    ZQNetResultInfoBean b;
    b.size = "5000";
    if (!silent_) done(b);
  }
  // Reports success in both modes; what keeps a silent run from finishing is the unanswered
  // requests above.
  void sendBurst(const std::shared_ptr<ZQDeviceInfoBean> &, int64_t, int64_t, int64_t,
                 const std::string &, std::function<void(bool)> done) override {
    done(true);
  }
  // Messages are swallowed so that none appears over the shot.
  void toast(const std::string &) override {}
  void errorToast(const std::string &) override {}

 private:
  bool silent_;
};

// State 0 leaves the test idle, 1 starts it against silent services so it stays running, and 2
// starts it against services that answer at once so it can finish. State 0 also gets the answering
// services but never starts the test.
QWidget *networkTestShot(int state) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  auto *host = new ZQFakeDevicesManagerHost;
  nav->pushViewController(host, false);
  // Nothing shows the window here, so the host's view is loaded by hand before the overlay is put
  // on it.
  host->loadViewIfNeeded();
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->serialNumber = "TVX0123456789ABCDEFGHIJKL";
  cloud->deviceName = "前门摄像机";
  device->setCloudDeviceInfo(cloud);
  // Static because the device keeps its address after this function returns; only the address
  // matters, not the value.
  static int handle = 0;
  device->setUserId1(&handle);
  zqUseDeviceNetworkTestServices(std::make_shared<ShotServices>(state == 1));
  zqStartDeviceNetworkTest(host, device);
  // The override is taken back before the test is started below, so the canned answers reach it
  // only through services the overlay picked up when it was created.
  zqUseDeviceNetworkTestServices(nullptr);
  // The cast is unchecked and relies on the host holding this overlay type; when there is no
  // overlay the shot is just the host.
  auto *overlay = static_cast<ZQDeviceNetworkTestOverlay *>(host->networkTextView);
  if (overlay && state > 0) overlay->startNetworkTest();
  return nav;
}

}  // namespace

void registerDevicesNetworkDeleteShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"devices.network-test.idle", [] { return networkTestShot(0); }});
  ShotRegistry::add({"devices.network-test.running", [] { return networkTestShot(1); }});
  ShotRegistry::add({"devices.network-test.finished", [] { return networkTestShot(2); }});
}

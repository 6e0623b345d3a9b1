// The devices manager's notices against a host of its own: every list
// notice reloads once on the main queue whatever thread posted it, a shared
// device added asks the manager instead, an upgrade hands its device on
// (an upgrade without one is ignored) and a reload's end toasts its result
// unless the result has no text.
#include "app/devices/screens/zq_devices_manager_notices_panel.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/devices/zq_devices_manager_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/ui/main_queue_driver.h"

namespace zq_devices_manager_notices_panel_test {

using namespace devices_manager_test;

struct FakeHost : ZQDevicesManagerNoticesPanel::Host {
  int reloads = 0;
  std::vector<const ZQDeviceInfoBean *> upgraded;
  void reloadList() override { ++reloads; }
  void deviceUpgraded(const ZQDeviceInfoBean &device) override { upgraded.push_back(&device); }
};

class DevicesManagerNoticesPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    services_.updateDeviceInfoListAndChannelList = [this] { ++requests_; };
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQDevicesManagerNoticesPanel>(services_, std::move(host));
    panel_->observe();
  }
  void TearDown() override {
    panel_.reset();
    BaseScreensTest::TearDown();
  }
  void post(const char *name, platform::UserInfo info = {}) {
    std::thread([name, info] {
      platform::NotificationCenter::defaultCenter().post(name, nullptr, info);
    }).join();
  }
  void pump() {
    platform::ui::pumpUntil([] { return false; }, 0.05);
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  ZQDevicesManagerServices services_;
  int requests_ = 0;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQDevicesManagerNoticesPanel> panel_;
};

TEST_F(DevicesManagerNoticesPanel, EachListNoticeReloadsOnceOnTheMainQueue) {
  const char *names[] = {zqnotice::kEventAddNewDevice,         zqnotice::kEventModifyDevice,
                         zqnotice::kEventUpgradeNewVersion,    zqnotice::kEventSdkExceptionCallBack,
                         zqnotice::kEventNetworkStatusChanged, zqnotice::kEventSdkDeviceLogin};
  for (const char *name : names) post(name);
  EXPECT_EQ(host_->reloads, 0) << "not on the posting threads";
  pump();
  EXPECT_EQ(host_->reloads, 6);
  post(zqnotice::kEventAddShareDevice);
  pump();
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(host_->reloads, 6);
}

TEST_F(DevicesManagerNoticesPanel, AnUpgradeHandsItsDeviceAndAReloadEndToastsItsResult) {
  Device yard = makeDevice(Kind::Lan, 0, "Yard");
  platform::UserInfo info;
  info.setObject("device", yard);
  post(zqnotice::kEventUpgradeSucceed, info);
  post(zqnotice::kEventUpgradeSucceed);  // no device: nothing
  pump();
  EXPECT_EQ(host_->upgraded, std::vector<const ZQDeviceInfoBean *>{yard.get()});
  const std::pair<int64_t, const char *> cases[] = {
      {0, "Yard 更新通道成功"}, {1, "Yard 更新通道失败，请检视网络后重试"}, {5, nullptr}};
  for (auto [result, text] : cases) {
    presenter->clear();
    post(zqnotice::kEventReloadDeviceEnd, {{"deviceName", "Yard"}, {"result", result}});
    pump();
    EXPECT_EQ(toasts(), text ? std::vector<std::string>{text} : std::vector<std::string>{})
        << result;
  }
}

}  // namespace zq_devices_manager_notices_panel_test

// The finished page's countdown and the default daylight-saving setting:
// the pending entry, the write to a device shown online and its logout.
#include "app/wifi/zq_wifi_add_device_finished.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/wifi/zq_wifi_default_daylight.h"

namespace {

struct DaylightRig {
  batch_test::FakeBatchWorld world;
  std::deque<std::function<void()>> background;
  bool writes = true;
  ZQDeviceAddBatchServices services() {
    auto s = world.services();
    // Work is queued instead of run, which lets a test look at the pending entry before the device
    // has been contacted.
    s.background = [this](std::function<void()> w) { background.push_back(std::move(w)); };
    s.localLoginSDK3 = [this](const std::shared_ptr<ZQDeviceInfoBean> &) { world.add("login3"); };
    s.cloudLoginSDK3 = [this](const std::shared_ptr<ZQDeviceInfoBean> &, const std::string &u,
                              const std::string &) { world.add("cloudLogin3 " + u); };
    s.setDeviceSystemTime = [this](const ZQSystemTimeBean &t,
                                   const std::shared_ptr<ZQDeviceInfoBean> &) {
      world.add(std::string("time dst=") + (t.isTimeConfigEnable ? "on" : "off"));
      return writes;
    };
    s.logoutSDK3 = [this](const std::shared_ptr<ZQDeviceInfoBean> &) { world.add("logout3"); };
    return s;
  }
  void run() {
    // The task is moved out and popped before it runs, so it may queue more work itself; the loop
    // goes on until that is done too.
    while (!background.empty()) {
      auto t = std::move(background.front());
      background.pop_front();
      t();
    }
  }
};

std::shared_ptr<ZQDeviceInfoBean> daylightLocal(const std::string &serial, bool online,
                                                const std::string &sdk) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->serialNumber = serial;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setLocalDeviceInfo(row);
  d->setSdkType(sdk);
  // The user id is what makes this local device count as online; without it the cases below expect
  // no calls at all.
  if (online) d->setUserId(7);
  return d;
}

}  // namespace

TEST(WifiAddDeviceFinished, CountsDownFromFiveAndLeavesAtTheSixthTick) {
  DaylightRig rig;
  ZQWifiAddDeviceFinished page(rig.services(), daylightLocal("ABC123", false, "SDK2"), true);
  EXPECT_FALSE(page.switchesToDaylightSavingTimeView());
  ASSERT_TRUE(page.start());
  // The first line is taken before any tick, so the list holds six lines for five ticks, from 5 to
  // 0.
  std::vector<std::string> lines{page.countdownLine()};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(page.tick(), ZQWifiAddDeviceFinished::Tick::Shown);
    lines.push_back(page.countdownLine());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"5s后自动跳转", "4s后自动跳转", "3s后自动跳转",
                                             "2s后自动跳转", "1s后自动跳转", "0s后自动跳转"}));
  // The page has shown 0 for a whole second by now. After this tick the countdown is off, and
  // another answers None, so the page is told to finish only once.
  EXPECT_EQ(page.tick(), ZQWifiAddDeviceFinished::Tick::Finish);
  EXPECT_EQ(page.tick(), ZQWifiAddDeviceFinished::Tick::None);
}

TEST(WifiAddDeviceFinished, NoCountdownOnceTheDaylightScreenIsPushedOrThePageHasGone) {
  DaylightRig rig;
  ZQWifiAddDeviceFinished other(rig.services(), daylightLocal("ABC123", false, "SDK2"), false);
  EXPECT_TRUE(other.switchesToDaylightSavingTimeView());
  EXPECT_FALSE(other.start());
  // Seven ticks are more than the six a running countdown needs to finish, so a countdown going on
  // unseen would show up.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(other.tick(), ZQWifiAddDeviceFinished::Tick::None);

  ZQWifiAddDeviceFinished chinese(rig.services(), daylightLocal("ABC123", false, "SDK2"), true);
  chinese.start();
  // One tick first, so that stop() is tried on a countdown already under way.
  chinese.tick();
  chinese.stop();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(chinese.tick(), ZQWifiAddDeviceFinished::Tick::None);
}

TEST(WifiDefaultDaylight, PendingEntryWriteAndLogout) {
  struct Case {
    const char *name;
    bool online;
    std::string sdk;
    bool writes;
    std::vector<std::string> calls;
    bool pendingStays;
  } cases[] = {
      {"offline", false, "SDK2", true, {}, true},
      {"online SDK2 written", true, "SDK2", true, {"login3", "time dst=off", "logout3"}, false},
      {"online SDK2 refused", true, "SDK2", false, {"login3", "time dst=off", "logout3"}, true},
      {"online SDK3 written", true, "SDK3", true, {"login3", "time dst=off"}, false},
  };
  // The entry is saved first and goes away only after a successful write: the offline and the
  // refused cases keep it. The SDK2 cases log out even when the write was refused, while the SDK3
  // case expects no logout.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DaylightRig rig;
    rig.writes = c.writes;
    ZQWifiAddDeviceFinished page(rig.services(), daylightLocal("ABC123", c.online, c.sdk), true);
    page.finishAddWiFiDevice();
    // Nobody signed in: the key is the fixed user id and the serial.
    const auto pending = rig.world.storage.defaults().object("DefaultUIDABC123");
    // Looked at before the queue runs, so the entry has to be there in each case, including those
    // where it is removed later.
    ASSERT_FALSE(pending.isNull());
    const auto bean = yyUnarchive<ZQSystemTimeBean>(pending);
    ASSERT_TRUE(bean);
    EXPECT_FALSE(bean->isTimeConfigEnable);
    EXPECT_FALSE(rig.world.storage.defaults().object("TimeBeanSetting").isNull());
    // From here the queued work may contact the device; the calls and the entry are compared
    // afterwards.
    rig.run();
    EXPECT_EQ(rig.world.calls, c.calls);
    EXPECT_EQ(!rig.world.storage.defaults().object("DefaultUIDABC123").isNull(), c.pendingStays);
  }
}

TEST(WifiDefaultDaylight, ACloudDeviceIsKeyedByItsCloudNameAndLogsInWithTheCloudUser) {
  DaylightRig rig;
  // Signing in changes the key: the fixed user id gives way to the signed-in one, so "U1" and
  // "JQ1" make "U1JQ1".
  rig.world.signIn();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceJqName = "JQ1";
  // This state, and not a user id as for the local device, makes the cloud device count as online.
  cloud->keepLivingState = "true";
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(cloud);
  d->setSdkType("SDK3");
  auto s = rig.services();
  EXPECT_EQ(zqWiFiDaylightDeviceKey(s, *d), "U1JQ1");
  zqWiFiSaveDefaultDaylightSetting(s, d);
  rig.run();
  // The cloud login is used with the account name alice, and no logout follows for SDK3.
  EXPECT_EQ(rig.world.calls, (std::vector<std::string>{"cloudLogin3 alice", "time dst=off"}));
  // The write succeeded, so the pending entry under the cloud key is gone.
  EXPECT_TRUE(rig.world.storage.defaults().object("U1JQ1").isNull());
}

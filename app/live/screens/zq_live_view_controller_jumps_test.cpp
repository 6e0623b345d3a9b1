// Where the live screen leads: the remote configuration page (refused,
// timed out, pushed once it has loaded) and the recordings screen one hour
// back, in the device's zone or the phone's — offscreen on the test clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "app/live/screens/zq_live_view_clock_test_support.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/shell/zq_h5_runtime.h"
#include "app/live/zq_live_model.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

using live_view_test::Channel;
using live_view_test::Device;

// Checks where the buttons of the live screen lead by placing the screen in a navigation stack or
// a side menu and reading what was pushed or swapped in. The fixture builds one online channel
// that each test may spoil, and the test clock replaces real waiting for time-outs. Page factories
// are static and the hosts are raw pointers, so TearDown has to clear both before the base cleans
// up.
class LiveJumps : public live_view_test::LiveOnAClockTest {
 protected:
  void SetUp() override {
    LiveOnAClockTest::SetUp();
    store_.networkStatus = 2;
    // Permission questions are answered from this store, which screenWithChannel fills and a case
    // may empty again.
    ZQChannelInfoManger::setShareInstance(&channels_);
  }
  // The factories are static and may capture objects local to a test, so they are removed before
  // another test can call them.
  void TearDown() override {
    ZQLiveViewController::setRemoteConfigPageFactory(nullptr);
    ZQLiveViewController::setNativeRemoteConfigOpener(nullptr);
    // Deleting a Qt widget deletes its children. The screen is moved back to the window first, or
    // it would go down with the host.
    if (screen_ && window_) screen_->setParent(window_.get());
    delete host_;
    host_ = nullptr;
    LiveOnAClockTest::TearDown();
  }

  // One online channel of a logged-in camera, in the channel store and in
  // the selected first pane.
  ZQLiveViewController &screenWithChannel(int32_t dvrType = 0) {
    // Every call builds a fresh screen, device and channel, so a case in a loop does not inherit
    // what the previous one spoiled on them.
    ZQLiveViewController &s = makeScreen();
    device_ = addLanDevice(nextRowid_++);  // the list answers an id with its first device
    device_->setDVRType(dvrType);
    device_->setUserId(3);
    channel_ = channel(device_->deviceId(), 1);
    channel_->channelDetailInfo()->setStatusCode(1);
    channels_.setChannelInfoList({channel_});
    s.liveModel->addLiveCellListWithChannelInfoList({channel_}, false);
    s.liveModel->selectLiveCellWithIndex(0);
    s.reloadAllView();
    return s;
  }
  // The screen on a navigation stack, as the live section has it.
  platform::ui::NavigationController &stacked(ZQLiveViewController &s) {
    // Remembered in host_ for TearDown to delete. Tests that delete their host themselves set
    // host_ back to null, since a second delete would be an error and deleting null does nothing.
    auto *nav = new platform::ui::NavigationController(window_.get());
    host_ = nav;
    s.setParent(nav);
    return *nav;
  }
  // Returns the toasts in the order shown. Tests compare the whole list, so an extra toast fails
  // as well as a missing one.
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : shown_->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  void seconds(double s) { platform::mainQueue()->advanceClock(*clock_, s); }

  Device device_;
  Channel channel_;
  QWidget *host_ = nullptr;
  // Counts up with each call of screenWithChannel: three cases in one test get 7, 8 and 9.
  int32_t nextRowid_ = 7;
};

// A page that reports it has loaded once the main loop turns, or never.
struct FakePages {
  // Set to false for a page that never reports, which leaves the time-out as the way out.
  bool getsReady = true;
  std::vector<bool> nvrFlags;
  std::vector<platform::ui::ViewController *> made;
  void install() {
    // The factory captures this, so it may be called only while the FakePages object exists.
    ZQLiveViewController::setRemoteConfigPageFactory(
        [this](const Device &, const Channel &, bool nvr) {
          nvrFlags.push_back(nvr);
          auto *page = new platform::ui::ViewController;
          made.push_back(page);
          if (getsReady)
            platform::mainQueue()->async([] {
              platform::NotificationCenter::defaultCenter().post(
                  zqnotice::kH5FinishLoad, nullptr, {{"identify", platform::Value("1")}});
            });
          return page;
        });
  }
};

TEST_F(LiveJumps, RemoteConfigurationIsRefusedWhereItCannotWork) {
  struct Case {
    const char *name;
    std::function<void()> spoil;
    const char *toast;
  } cases[] = {
      // A recorder added by its address is asked over a LAN without a
      // gateway; the account's cloud recorder needs the network.
      {"no network, a cloud recorder",
       [this] {
         asCloudDevice(device_);
         platform::Reachability::setStatus(platform::kReachabilityNotReachable);
       },
       "当前网络不可用"},
      {"demo device", [this] { device_->localDeviceInfo()->isDemo = true; }, "设备不支持"},
      {"not logged in", [this] { device_->setUserId(-1); }, "设备离线，无法操作"},
      {"channel offline", [this] { channel_->channelDetailInfo()->setStatusCode(0); },
       "通道离线，无法操作"},
      {"platform device",
       [this] {
         // Static, so the pointer given to the device stays valid after this lambda has returned.
         static int platformLogin;
         device_->setDVRType(2);
         device_->setUserId2(&platformLogin);
       },
       "设备不支持"},
  };
  FakePages pages;
  pages.install();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all cases, and toasts() would otherwise include those of earlier
    // ones.
    shown_->clear();
    ZQLiveViewController &s = screenWithChannel();
    // Runs after the screen is built, because the lambdas read device_ and channel_ at call time
    // and those were just replaced.
    c.spoil();
    s.jumpsPanel().onRemoteConfigButtonClick();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_FALSE(s.jumpsPanel().h5VC);
    // Undoes the no-network case; left in place, it could refuse the following cases for the wrong
    // reason.
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  }
  // Checked once over all cases: a refusal comes before the page factory is asked.
  EXPECT_TRUE(pages.made.empty());
}

TEST_F(LiveJumps, EachRemoteConfigurationAttemptIsPushedWhenReadyOrTimesOut) {
  // A device type of 1 is what makes the factory receive true as its NVR flag.
  ZQLiveViewController &s = screenWithChannel(1);
  platform::ui::NavigationController &nav = stacked(s);
  FakePages pages;
  pages.install();
  s.jumpsPanel().onRemoteConfigButtonClick();
  ASSERT_TRUE(s.jumpsPanel().h5VC);
  // Runs the queued load report, which pushes the page and empties h5VC.
  platform::mainQueue()->drain();
  EXPECT_TRUE(s.jumpsPanel().isRemoteReady);
  EXPECT_FALSE(s.jumpsPanel().h5VC);
  ASSERT_EQ(pages.made.size(), 1u);
  EXPECT_EQ(nav.topViewController(), pages.made[0]);
  EXPECT_EQ(pages.nvrFlags, std::vector<bool>{true}) << "a recorder's channel";
  // Goes past the 10 s limit to show that the push has ended the time-out.
  seconds(10.5);
  EXPECT_TRUE(toasts().empty()) << "a pushed page has no time-out";

  // A later page that never loads fails after 10 s, an earlier success or not.
  pages.getsReady = false;
  s.jumpsPanel().onRemoteConfigButtonClick();
  EXPECT_FALSE(s.jumpsPanel().isRemoteReady);
  // At 9.5 s the page is still awaited; one more second makes 10.5 s, past the limit of 10 s, and
  // the attempt is given up.
  seconds(9.5);
  EXPECT_TRUE(s.jumpsPanel().h5VC);
  EXPECT_TRUE(toasts().empty());
  seconds(1);
  EXPECT_FALSE(s.jumpsPanel().h5VC);
  EXPECT_EQ(toasts(), std::vector<std::string>{"加载失败，请稍后再试"});
  // Its late report finds no page to push.
  const auto onStack = nav.viewControllers().size();
  platform::NotificationCenter::defaultCenter().post(zqnotice::kH5FinishLoad, nullptr,
                                                     {{"identify", platform::Value("1")}});
  platform::mainQueue()->drain();
  EXPECT_EQ(nav.viewControllers().size(), onStack);
}

TEST_F(LiveJumps, WithoutAnHtml5RuntimeTheNativePageOpensAtOnce) {
  ZQLiveViewController &s = screenWithChannel(1);
  FakePages pages;
  pages.install();
  std::vector<bool> opened;  // the NVR flag of each opening
  // The installed opener is what sets this test apart: with the same runtime but no opener, the
  // tests above go through the page factory.
  ZQLiveViewController::setNativeRemoteConfigOpener([&](platform::ui::ViewController *from,
                                                        const Device &device,
                                                        const Channel &channel, bool nvr) {
    EXPECT_EQ(from, &s);
    EXPECT_EQ(device, device_);
    EXPECT_TRUE(channel);
    opened.push_back(nvr);
  });
  // The desktop's stand-in runtime cannot show the web app.
  ASSERT_FALSE(zqH5Runtime()->isAvailable());
  s.jumpsPanel().onRemoteConfigButtonClick();
  EXPECT_EQ(opened, std::vector<bool>{true}) << "a recorder's channel";
  EXPECT_FALSE(s.jumpsPanel().h5VC);
  EXPECT_TRUE(pages.made.empty());
  seconds(10.5);
  EXPECT_TRUE(toasts().empty()) << "nothing to time out";
}

// With neither a page factory nor a native opener installed, the attempt is not refused at once
// but ends with the loading error after the limit.
TEST_F(LiveJumps, WithoutAPageMakerTheAttemptTimesOut) {
  ZQLiveViewController &s = screenWithChannel();
  s.jumpsPanel().onRemoteConfigButtonClick();
  seconds(10.5);
  EXPECT_EQ(toasts(), std::vector<std::string>{"加载失败，请稍后再试"});
}

// The expected starts put the clock at 2023-11-14 22:13:20 in the phone's zone, here equal to UTC.
// One hour back gives 21:13:20; eight hours added for GMT+08:00 pass midnight and give 05:13:20 on
// the 15th. The device's zone counts only when syncing is on and a zone is set.
TEST_F(LiveJumps, PlaybackOpensTheRecordingsOneHourBack) {
  struct Case {
    const char *name;
    bool sync;
    const char *zone;
    const char *start;
  } cases[] = {
      {"device zone", true, "GMT+08:00", "2023-11-15 05:13:20"},
      {"sync on, no zone", true, "", "2023-11-14 21:13:20"},
      {"sync off", false, "GMT+08:00", "2023-11-14 21:13:20"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQLiveViewController &s = screenWithChannel();
    ZQPublicUtil::storage().writeRecodTimeSynFlag(c.sync);
    auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    zone->deviceTimeZone = c.zone;
    device_->setLocalZoneAndDstTimeBean(zone);
    // A recognisable value, looked for below in the record handed to the recordings screen.
    channel_->previewInfoBean()->setStreamHandle(42);
    auto *menu = new platform::ui::SideMenuContainer(window_.get());
    host_ = menu;
    menu->setContentViewController(new platform::ui::ViewController);
    s.setParent(menu);
    s.jumpsPanel().onPlayBackButtonClick();
    auto *section =
        dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->identifier(), "RecordingsNavigationController");
    auto *recordings = dynamic_cast<ZQStubViewController *>(section->topViewController());
    ASSERT_TRUE(recordings);
    // The input is attached to the navigation controller of the section, not to the recordings
    // screen at its top.
    const auto *input = zqInputOf<ZQRecordingsSectionInput>(section);
    ASSERT_TRUE(input);
    const ZQRecordingsInput &got = input->recordings;
    EXPECT_EQ(got.liveTime, c.start);
    EXPECT_EQ(got.origin, ZQRecordingsOrigin::Live);
    const Channel handed = got.channel;
    ASSERT_TRUE(handed);
    // The recordings screen gets a separate object, so the checks below compare its device,
    // channel index and stream handle one by one.
    EXPECT_NE(handed, channel_) << "a record of its own";
    EXPECT_EQ(handed->deviceId(), device_->deviceId());
    EXPECT_EQ(handed->channelDetailInfo()->channelIndex(), 1);
    EXPECT_EQ(handed->previewInfoBean()->streamHandle(), 42);
    EXPECT_EQ(ZQPublicUtil::storage().currentIdentifier, "RecordingsNavigationController");
    // The screen leaves the menu before the menu is deleted, and host_ is cleared so that TearDown
    // does not delete the menu again.
    s.setParent(window_.get());
    delete menu;
    host_ = nullptr;
  }
}

TEST_F(LiveJumps, PlaybackNeedsARightTheChannelStoreGrants) {
  struct Case {
    const char *name;
    std::function<void()> spoil;
  } cases[] = {
      {"a recorder's share without playback",
       [this] {
         channel_->channelDetailInfo()->setDVRType(1);
         channel_->setPermission(1);
       }},
      {"a channel the store lacks", [this] { channels_.setChannelInfoList({}); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    shown_->clear();
    ZQLiveViewController &s = screenWithChannel();
    c.spoil();
    auto *menu = new platform::ui::SideMenuContainer(window_.get());
    host_ = menu;
    // Kept to prove that a refusal leaves the very same controller in the menu.
    auto *before = new platform::ui::ViewController;
    menu->setContentViewController(before);
    s.setParent(menu);
    s.jumpsPanel().onPlayBackButtonClick();
    EXPECT_EQ(toasts(), std::vector<std::string>{"您没有权限查看该摄像机的录像。"});
    EXPECT_EQ(menu->contentViewController(), before);
    s.setParent(window_.get());
    delete menu;
    host_ = nullptr;
  }
}

// An empty pane has no channel whose permission could be refused, so the section opens, with no
// inputs on its top screen.
TEST_F(LiveJumps, PlaybackOfAnEmptyPaneOpensTheRecordingsWithNoChannel) {
  ZQLiveViewController &s = makeScreen();
  auto *menu = new platform::ui::SideMenuContainer(window_.get());
  host_ = menu;
  menu->setContentViewController(new platform::ui::ViewController);
  s.setParent(menu);
  s.jumpsPanel().onPlayBackButtonClick();
  auto *section = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  auto *recordings = dynamic_cast<ZQStubViewController *>(section->topViewController());
  ASSERT_TRUE(recordings);
  EXPECT_TRUE(recordings->inputs().isEmpty());
}

TEST_F(LiveJumps, TheChannelPickerGetsThePanesAndTheShownGroup) {
  ZQLiveViewController &s = screenWithChannel();
  platform::ui::NavigationController &nav = stacked(s);
  s.jumpsPanel().onRightBarButtonClick();
  auto *picker = dynamic_cast<ZQStubViewController *>(nav.topViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->identifier(), "ZQLiveCameraListViewController");
  const ZQLiveCameraListInput *input = zqInputOf<ZQLiveCameraListInput>(picker);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->purpose, ZQCameraListPurpose::Live);
  EXPECT_EQ(input->count, ZQCameraPickCount::Several);
  EXPECT_FALSE(input->isCollectionStatus);
  // The picker reports back to the live screen itself, not to the jumps panel that opened it.
  EXPECT_EQ(input->delegate, &s);
  EXPECT_EQ(input->livingChannelList.size(), 1u);
  // Compared with the model's own list and not with a fixed number, so the check does not depend
  // on how many panes the layout has.
  EXPECT_EQ(input->existingChannelList.size(),
            s.liveModel->channelFlagListFromLiveCellList().size());
  EXPECT_EQ(input->currentFavorite, s.liveModel->currentFavorites());
}

}  // namespace

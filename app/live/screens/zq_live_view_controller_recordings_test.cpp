// The live screen's playback button (the whole face of its bar) opens the
// real recordings screen in the side menu, one pane's channel handed over
// with the time an hour back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/kit_screens.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/zq_check_recording_view.h"
#include "app/live/screens/zq_live_view_clock_test_support.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/side_menu_container.h"

namespace {

// Clicks the playback button of a live screen sitting in a side menu and checks what the screen
// that opens was given. SetUp registers the real screens and has the recordings model made here,
// so the test can compare the very object. During the test the menu is the live screen's Qt
// parent, so TearDown has to part the two before it deletes the menu.
class RecordingsFromLive : public live_view_test::LiveOnAClockTest {
 protected:
  void SetUp() override {
    LiveOnAClockTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
    // The real recordings screens for these tests only: other sections'
    // tests open their stand-ins.
    registrations_.emplace();
    registerKitScreens();
    registerRecordingsScreens();
    // The factory captures this fixture, so TearDown must clear it before the fixture goes. The
    // model it makes is kept for the comparison at the end of the test.
    ZQRecordingsViewController::setModelFactoryForTesting([this] {
      model_ = std::make_shared<recordings_view_test::RecordingModel>();
      return model_;
    });
  }
  void TearDown() override {
    ZQRecordingsViewController::setModelFactoryForTesting(nullptr);
    // Deleting a Qt parent deletes its children. The live screen moves back to the window first,
    // or deleting the menu would destroy it while screen_ still points to it.
    if (screen_ && window_) screen_->setParent(window_.get());
    delete menu_;
    LiveOnAClockTest::TearDown();
    registrations_.reset();
  }
  // An optional, so that the registrations begin in SetUp and end in TearDown after the base is
  // done, not with the fixture's own lifetime.
  std::optional<platform::ui::ScreenRegistry::Scoped> registrations_;

  std::shared_ptr<recordings_view_test::RecordingModel> model_;
  platform::ui::SideMenuContainer *menu_ = nullptr;
};

TEST_F(RecordingsFromLive, ThePlaybackButtonHandsTheScreenItsChannelAndTime) {
  ZQLiveViewController &live = makeScreen();
  const auto device = addLanDevice(7);
  device->setUserId(3);
  const live_view_test::Channel channel = this->channel(device->deviceId(), 1);
  channels_.setChannelInfoList({channel});
  live.liveModel->addLiveCellListWithChannelInfoList({channel}, false);
  live.liveModel->selectLiveCellWithIndex(0);
  ZQPublicUtil::storage().writeRecodTimeSynFlag(false);
  menu_ = new platform::ui::SideMenuContainer(window_.get());
  menu_->setContentViewController(new platform::ui::ViewController);
  live.setParent(menu_);
  // A touch anywhere on the bar's face reaches its button, its title and
  // picture included.
  ZQCheckRecordingView *bar = live.layoutPanel().checkRecordingView;
  // childAt wants a point in the bar's own coordinates, which is what the geometry of a direct
  // child is given in.
  for (QWidget *over :
       {static_cast<QWidget *>(bar->titleLabel), static_cast<QWidget *>(bar->checkImageView)})
    EXPECT_EQ(bar->childAt(over->geometry().center()), bar->checkRecordingBtn);
  bar->checkRecordingBtn->click();

  // The menu began with a plain ViewController as its content, so this cast gives null unless the
  // click replaced it.
  auto *section =
      dynamic_cast<platform::ui::NavigationController *>(menu_->contentViewController());
  ASSERT_TRUE(section);
  auto *recordings = dynamic_cast<ZQRecordingsViewController *>(section->topViewController());
  ASSERT_TRUE(recordings) << "the real screen, no stand-in";
  EXPECT_TRUE(recordings->isViewLoaded());
  EXPECT_TRUE(recordings->isLive);
  // One hour before 22:13:20 on the same day.
  EXPECT_EQ(recordings->liveTime, "2023-11-14 21:13:20");
  ASSERT_TRUE(recordings->channelInfoBean);
  EXPECT_EQ(recordings->channelInfoBean->deviceId(), device->deviceId());
  EXPECT_EQ(recordings->channelInfoBean->channelDetailInfo()->channelIndex(), 1);
  EXPECT_EQ(recordings->playbackModel, model_);
}

}  // namespace

// The live screen's playback button end to end under Xvfb, over the real
// stack: on a simulated "SDK3" recorder (tools/zeze_sim.py) whose
// recordings tools/rtsp_replay_server.py serves from a recording whose
// pictures carry their index (tools/playback_fixture.py), the button opens
// the real recordings screen on one pane an hour back that plays. With
// TALVEX_SHOT_DIR set, the test leaves a picture of the playing screen
// there.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <ctime>
#include <memory>

#include "app/foundation/zq_public_util.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/playback/recordings/zq_recordings_sim_test_support.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"
#include "testsupport/playback_fixture.h"

namespace {

using recordings_sim_test::kSimChannel;
using recordings_sim_test::SimDrawn;
using testsupport::kRecordingGop;

class RecordingsFromLiveSim : public recordings_sim_test::RecordingsSimTest {
 protected:
  void SetUp() override {
    RecordingsSimTest::SetUp();
    if (!HasFatalFailure()) loginRecorder();
  }
  void TearDown() override {
    if (live_) liveModel_ = live_->liveModel;
    live_ = nullptr;
    RecordingsSimTest::TearDown();
  }
  // The live screens beside the recordings screens, as the app has them.
  void registerSectionScreens() override { registerLiveScreens(); }

  ZQLiveViewController *live_ = nullptr;  // the window's
};

TEST_F(RecordingsFromLiveSim, LivesPlaybackButtonOpensOnePaneAnHourBackThatPlays) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  serve(now - 3600 - 11, kSimChannel);
  const auto channel = simChannel();
  QWidget &host = window();
  auto *menu = new platform::ui::SideMenuContainer(&host);
  menu->resize(host.size());
  menu->setContentViewController(new platform::ui::ViewController);
  live_ = new ZQLiveViewController(menu);
  live_->resize(host.size());
  live_->loadViewIfNeeded();
  live_->liveModel->addLiveCellListWithChannelInfoList({channel}, false);
  live_->liveModel->selectLiveCellWithIndex(0);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // An hour back from the click, not from the test's start: on a loaded
  // machine the screens take seconds to come up.
  const int64_t clicked = static_cast<int64_t>(std::time(nullptr));
  live_->jumpsPanel().onPlayBackButtonClick();
  const int64_t answered = static_cast<int64_t>(std::time(nullptr));

  auto *section = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  recordings_ = dynamic_cast<ZQRecordingsViewController *>(section->topViewController());
  ASSERT_TRUE(recordings_);
  platform::ui::pumpFor(0.1);
  EXPECT_EQ(recordings_->screenState.paneCount(), 1u);
  const auto pane = recordings_->playbackModel->getSelectRecordCell();
  ASSERT_TRUE(pane && pane->channelInfo);
  EXPECT_EQ(pane->channelInfo->channelDetailInfo()->channelIndex(), kSimChannel);
  const auto start = ZQPublicUtil::getDateWithGregorianDateString(recordings_->liveTime);
  ASSERT_TRUE(start) << recordings_->liveTime;
  EXPECT_GE(*start, static_cast<double>(clicked - 3600 - 1));
  EXPECT_LE(*start, static_cast<double>(answered - 3600 + 1));

  const SimDrawn first = firstDrawn(recordings_->playbackModel->getSelectIndex(), 30);
  ASSERT_GT(first.uploads, 0) << pane->channelInfo->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(first.index / kRecordingGop, gopOf(*start)) << first.index;
  shot("recordings.sim_from_live");
}

}  // namespace

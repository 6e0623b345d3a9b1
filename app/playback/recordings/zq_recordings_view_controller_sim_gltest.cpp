// The recordings screen end to end under Xvfb, over the real stack: the
// screen and the playback model the app makes, on a
// simulated "SDK3" recorder (tools/zeze_sim.py) whose recordings
// tools/rtsp_replay_server.py serves from a recording whose pictures carry
// their index (tools/playback_fixture.py). A pane handed to the screen as
// the channel picker hands it plays from the key frame before its time,
// drawn by the render tick, and the time line follows it; the live
// screen's playback button opens the screen on one pane an hour back that
// plays. With TALVEX_SHOT_DIR set, each test leaves a picture of the
// playing screen there.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/playback/recordings/zq_recordings_sim_test_support.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"
#include "testsupport/playback_fixture.h"

namespace {

using recordings_sim_test::kSimBase;
using recordings_sim_test::kSimChannel;
using recordings_sim_test::SimDrawn;
using testsupport::kRecordingGop;
using testsupport::kRecordingRate;

class RecordingsScreenSim : public recordings_sim_test::RecordingsSimTest {
 protected:
  void SetUp() override {
    RecordingsSimTest::SetUp();
    if (!HasFatalFailure()) loginRecorder();
  }

  // The GOP of the recording's second `at` (UTC seconds).
  int gopOf(double at) const {
    return static_cast<int>((at - static_cast<double>(base_)) * kRecordingRate) / kRecordingGop;
  }
  // The picture of the playing screen, left in TALVEX_SHOT_DIR when set.
  void shot(const char *name) {
    const char *dir = std::getenv("TALVEX_SHOT_DIR");
    if (!dir || !*dir || !window_) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(path))) << path;
  }
};

TEST_F(RecordingsScreenSim, APaneFromThePickerPlaysAndTheLineFollowsIt) {
  serve(kSimBase, kSimChannel);
  ASSERT_NO_FATAL_FAILURE(openOnPicked(simChannel(), kSimBase + 11));

  const SimDrawn first = firstDrawn(0, 30);
  const auto pane = recordings_->playbackModel->getRecordCellList()[0];
  EXPECT_TRUE(recordings_->views.collectionView()->cellForItem(0)->deviceOffLineLabel->isHidden());
  ASSERT_GT(first.uploads, 0) << pane->channelInfo->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(pane->picWith, testsupport::kRecordingWidth);
  EXPECT_EQ(pane->picHeight, testsupport::kRecordingHeight);
  EXPECT_EQ(first.index / kRecordingGop, gopOf(kSimBase + 11)) << first.index;

  // The line moves on with the pictures: the time under its middle stays
  // within a second or so of the picture drawn.
  std::optional<double> middle;
  int index = -1;
  platform::ui::pumpUntil(
      [&] {
        middle = recordings_->timeLinePanel.middleDateFromLabels_();
        index = testsupport::paintedFrameIndex(
            recordings_->render.displayData, testsupport::kRecordingWidth,
            testsupport::kRecordingWidth, testsupport::kRecordingHeight);
        return middle && *middle >= kSimBase + 16;
      },
      20);
  ASSERT_TRUE(middle);
  EXPECT_GE(*middle, kSimBase + 16);
  EXPECT_NEAR(*middle, kSimBase + static_cast<double>(index) / kRecordingRate, 2.5) << index;
  EXPECT_TRUE(recordings_->timers.timeLineTimer);
  EXPECT_TRUE(recordings_->timers.proofreadTimer);
  shot("recordings.sim_playing");
}

TEST_F(RecordingsScreenSim, LivesPlaybackButtonOpensOnePaneAnHourBackThatPlays) {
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
  live_->jumpsPanel().onPlayBackButtonClick();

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
  EXPECT_NEAR(*start, static_cast<double>(now - 3600), 5);

  const SimDrawn first = firstDrawn(recordings_->playbackModel->getSelectIndex(), 30);
  ASSERT_GT(first.uploads, 0) << pane->channelInfo->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(first.index / kRecordingGop, gopOf(*start)) << first.index;
  shot("recordings.sim_from_live");
}

}  // namespace

// The recordings screen end to end under Xvfb, over the real stack: the
// screen and the playback model the app makes, on a
// simulated "SDK3" recorder (tools/zeze_sim.py) whose recordings
// tools/rtsp_replay_server.py serves from a recording whose pictures carry
// their index (tools/playback_fixture.py). A pane handed to the screen as
// the channel picker hands it plays from the key frame before its time,
// drawn by the render tick, and the time line follows it (the live
// screen's playback button opening the screen is app/live/screens'
// zq_live_view_controller_recordings_sim_gltest.cpp). With TALVEX_SHOT_DIR
// set, each test leaves a picture of the playing screen there.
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

}  // namespace

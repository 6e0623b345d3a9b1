// The recordings screen's speed and pause end to end under Xvfb: the screen
// and the app's playback model (the stand-in) on a simulated "SDK3"
// recorder (tools/zeze_sim.py) whose recording tools/rtsp_replay_server.py
// serves and logs each request's Scale and each PAUSE. A speed chosen on
// the screen reaches the replay server as the Scale its code stands for
// (4X as 204: four times, key frames only); pause and resume reach it as a
// PAUSE and a new PLAY, but for a resume once the play-time allowance is
// used up, which asks the device nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_sim_test_support.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using recordings_sim_test::kSimBase;
using recordings_sim_test::kSimChannel;

class RecordingsControlsSim : public recordings_sim_test::RecordingsSimTest {
 protected:
  void SetUp() override {
    RecordingsSimTest::SetUp();
    if (!HasFatalFailure()) loginRecorder();
  }

  // The recorder's recording served and the screen shown with the channel
  // in pane 0, playing from 10:00:11.
  void playChannel() {
    serve(kSimBase, kSimChannel);
    ASSERT_NO_FATAL_FAILURE(openOnPicked(simChannel(), kSimBase + 11));
    ASSERT_GT(firstDrawn(0, 30).uploads, 0)
        << pane()->channelInfo->previewInfoBean()->lastRecordErrorCode();
  }
  ZQRecordingsViewController::Pane pane() {
    return recordings_->playbackModel->getRecordCellList()[0];
  }
  // The next whole line the replay server printed from `from` on that
  // begins with `start`; `from` moves past it.
  std::optional<std::string> nextLine(const std::string &start, size_t &from) {
    std::optional<std::string> found;
    size_t after = from;
    // Asked again after it answered: it reads from `from` each time.
    platform::ui::pumpUntil(
        [&] {
          const std::string out = replay_.output();
          for (size_t at = from, end; at < out.size(); at = end + 1) {
            end = out.find('\n', at);
            if (end == std::string::npos) return false;
            if (out.compare(at, start.size(), start) != 0) continue;
            found = out.substr(at, end - at);
            after = end + 1;
            return true;
          }
          return false;
        },
        15);
    from = after;
    return found;
  }
};

TEST_F(RecordingsControlsSim, SpeedsReachTheReplayServerAsScalesAndPauseAsPause) {
  ASSERT_NO_FATAL_FAILURE(playChannel());
  size_t from = replay_.output().size();
  struct Case {
    int32_t speed;
    const char *scale;  // how the PLAY's Scale begins
  } cases[] = {{10, "scale=2."}, {11, "scale=204."}, {7, "scale=0.25"}, {9, "scale=1."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    recordings_->onClickSpeed(c.speed);
    EXPECT_EQ(pane()->currentSpeed.load(), c.speed);
    const auto play = nextLine("PLAY range=", from);
    ASSERT_TRUE(play) << replay_.output();
    EXPECT_NE(play->find(c.scale), std::string::npos) << *play;
    platform::DispatchQueue::global()->waitUntilEmpty();
    EXPECT_EQ(pane()->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
  }

  recordings_->onPauseButtonClick();
  EXPECT_TRUE(pane()->isPause.load());
  EXPECT_TRUE(nextLine("PAUSE", from)) << replay_.output();
  recordings_->onPauseButtonClick();
  EXPECT_FALSE(pane()->isPause.load());
  const auto resumed = nextLine("PLAY range=", from);
  ASSERT_TRUE(resumed) << replay_.output();
  EXPECT_NE(resumed->find("scale=1."), std::string::npos) << *resumed;
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(pane()->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);

  // With the play-time allowance used up a resume asks the device nothing:
  // the next request it sees is the speed chosen after.
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  recordings_->onPauseButtonClick();
  EXPECT_TRUE(nextLine("PAUSE", from)) << replay_.output();
  const int32_t allowance = tool.limitTime.load();
  tool.limitTime = 0;
  recordings_->onPauseButtonClick();
  platform::DispatchQueue::global()->waitUntilEmpty();
  tool.limitTime = allowance;
  recordings_->onClickSpeed(10);
  const auto next = nextLine("PLAY range=", from);
  ASSERT_TRUE(next) << replay_.output();
  EXPECT_NE(next->find("scale=2."), std::string::npos) << *next;
}

}  // namespace

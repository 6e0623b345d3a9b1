// The playback panes that reconnect: a stream the network or the device cut
// is tried again at live view's pauses, from the time the pane had reached,
// until it plays; other ends stop the pane; a person's own stop or search
// ends the tries, and a device that refused its password ends them too.
#include "app/playback/zq_record_manager.h"

#include <gtest/gtest.h>

#include "app/live/zq_live_stream_retry.h"
#include "app/playback/zq_record_player_test_support.h"

namespace {

using namespace record_player_test;

class RecordReconnect : public RecordPlayerTest {
 protected:
  // The test's clock moved on; the tries due meanwhile have run their
  // starts, and what those handed back to the main queue has run.
  void wait(double seconds) {
    platform::mainQueue()->advanceClock(*clock_, seconds);
    settle();
  }
  void settle() {
    for (int i = 0; i < 3; ++i) {
      manager_->waitUntilQueuesAreIdle();
      platform::mainQueue()->drain();
    }
  }
  int starts() {
    int n = 0;
    for (const PathCall &c : paths_->calls()) n += c.what == "start";
    return n;
  }
  // A pane of a logged-in recorder playing its segment from 10:30.
  Pane playingPane() {
    const Device d = device(1, "SDK3");
    d->setUserId(8);
    Pane pane = bind(0, d);
    pane->videoRecord = segment("2024-06-15 10:00:00", "2024-06-15 11:00:00");
    manager_->startPlayWithRecordCellBean(pane);
    EXPECT_EQ(pane->channelInfo->recordStreamState(), 3);
    paths_->clear();
    return pane;
  }
};

TEST_F(RecordReconnect, ACutStreamIsTriedAgainAtLivesPausesAndPlaysFromTheTimeReached) {
  const Pane pane = playingPane();
  // The stream had got to 10:41:07 when the recorder went away.
  paths_->setPosition(ZQPublicUtil::getGregorianTimeStructWithDate(dateOf("2024-06-15 10:41:07")));
  paths_->failWith = 151;
  manager_->streamEndedOnPane(pane, 1902);
  EXPECT_TRUE(pane->isReconnecting());
  settle();
  EXPECT_EQ(paths_->kinds(), (std::vector<std::string>{"position SDK3", "stop SDK3"}));
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastRecordErrorCode(), 1902);
  ASSERT_TRUE(pane->selectDate);
  EXPECT_EQ(*pane->selectDate, dateOf("2024-06-15 10:41:07"));
  // Each try fails: the next comes after live view's pauses, 1, 2, 4, 4 s.
  for (int32_t failed = 0; failed < 4; ++failed) {
    SCOPED_TRACE(failed);
    const double pause = zq_live::zqLiveStreamRetryDelay(failed);
    const int before = starts();
    wait(pause - 0.1);
    EXPECT_EQ(starts(), before);
    wait(0.1);
    EXPECT_EQ(starts(), before + 1);
    EXPECT_TRUE(pane->isReconnecting());
  }
  paths_->failWith = 0;  // back
  wait(4);
  EXPECT_FALSE(pane->isReconnecting());
  EXPECT_EQ(pane->channelInfo->recordStreamState(), 3);
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
  // Every try asked for the time reached, not the one first picked.
  for (const PathCall &c : paths_->calls())
    if (c.what == "start") {
      EXPECT_EQ(timeText(c.to), "2024-6-15 10:41:07");
    }
  const int played = starts();
  wait(60);
  EXPECT_EQ(starts(), played);
}

TEST_F(RecordReconnect, EveryEndButRefusedCredentialsOrPicturesIsTriedAgain) {
  struct Case {
    int32_t code;
    bool retries;
  } cases[] = {{1902, true}, {1905, true},   {1539, true},   {202, true},
               {151, true},  {11201, false}, {11220, false}, {1545, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    const Pane pane = playingPane();
    manager_->streamEndedOnPane(pane, c.code);
    EXPECT_EQ(pane->isReconnecting(), c.retries);
    settle();
    EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastRecordErrorCode(), c.code);
    EXPECT_EQ(pane->channelInfo->recordStreamState(), 0);
    wait(1.1);
    EXPECT_EQ(starts(), c.retries ? 1 : 0);
    EXPECT_FALSE(pane->isReconnecting());
  }
}

// A pane's own start that failed (its stream server not there yet) is
// tried again at the same pauses until it plays; one whose stream refused
// the credentials, or that was stopped meanwhile, is not.
TEST_F(RecordReconnect, AFailedFirstStartIsTriedAgainButNotARefusedOrStoppedOne) {
  struct Case {
    int32_t code;
    bool stopped;
    bool retries;
  } cases[] = {{151, false, true}, {11201, false, false}, {151, true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.stopped ? " stopped" : ""));
    const Device d = device(1, "SDK3");
    d->setUserId(8);
    Pane pane = bind(0, d);
    pane->videoRecord = segment("2024-06-15 10:00:00", "2024-06-15 11:00:00");
    paths_->clear();
    paths_->failWith = c.code;
    manager_->startPlayWithRecordCellBean(pane);
    EXPECT_EQ(pane->channelInfo->recordStreamState(), 0);
    if (c.stopped) manager_->stopRecordWithArray({pane});
    settle();
    paths_->failWith = 151;
    wait(1.1);
    EXPECT_EQ(starts(), c.retries ? 2 : 1);
    paths_->failWith = 0;
    wait(2);
    EXPECT_EQ(starts(), c.retries ? 3 : 1);
    EXPECT_EQ(pane->channelInfo->recordStreamState(), c.retries ? 3 : 0);
    EXPECT_FALSE(pane->isReconnecting());
    wait(60);
    EXPECT_EQ(starts(), c.retries ? 3 : 1);
    manager_->stopRecordWithArray({pane});
    settle();
  }
}

TEST_F(RecordReconnect, ThePersonsStopOrSearchEndsTheTries) {
  for (const bool search : {false, true}) {
    SCOPED_TRACE(search);
    const Pane pane = playingPane();
    paths_->failWith = 151;
    manager_->streamEndedOnPane(pane, 1902);
    settle();
    if (search)
      manager_->startQueryRecordWithArray({pane});
    else
      manager_->stopRecordWithArray({pane});
    EXPECT_FALSE(pane->isReconnecting());
    settle();
    paths_->clear();
    wait(30);
    EXPECT_EQ(starts(), 0);
    paths_->failWith = 0;
  }
}

// A pane whose stream was cut waits for its next try while another pane of
// the recorder is stopped, by the model's own stop or by the person's (a
// re-layout's): its tries go on, and once the stream is back it plays by
// itself.
TEST_F(RecordReconnect, AStopOfAnotherPaneLeavesThePanesTries) {
  for (const bool persons : {false, true}) {
    SCOPED_TRACE(persons ? "the person's stop" : "the model's stop");
    const Pane pane = playingPane();
    const Pane other = bind(1, pane->deviceInfo(), 2);
    manager_->startPlayWithRecordCellBean(other);
    ASSERT_EQ(other->channelInfo->recordStreamState(), 3);
    paths_->failWith = 151;
    manager_->streamEndedOnPane(pane, 1902);
    settle();
    ASSERT_TRUE(pane->isReconnecting());
    if (persons)
      manager_->stopRecordWithArray({other});
    else
      manager_->stopPlayWithRecordCellBean(other);
    settle();
    EXPECT_TRUE(pane->isReconnecting());
    paths_->failWith = 0;
    wait(1.1);
    EXPECT_FALSE(pane->isReconnecting());
    EXPECT_EQ(pane->channelInfo->recordStreamState(), 3);
    EXPECT_EQ(other->channelInfo->recordStreamState(), 0);
    manager_->stopRecordWithArray({pane});
    settle();
  }
}

TEST_F(RecordReconnect, APaneOfADeviceAwayWaitsAndOneThatRefusedItsPasswordStops) {
  const Pane pane = playingPane();
  const Device d = pane->deviceInfo();
  manager_->streamEndedOnPane(pane, 1902);
  settle();
  d->setUserId(-1);  // the keep-alive counted it away
  wait(30);
  EXPECT_EQ(starts(), 0);  // nothing to start on
  EXPECT_TRUE(pane->isReconnecting());
  d->setUserId(8);  // logged in again
  wait(4);
  EXPECT_EQ(starts(), 1);
  EXPECT_FALSE(pane->isReconnecting());
  EXPECT_EQ(pane->channelInfo->recordStreamState(), 3);

  paths_->clear();
  manager_->streamEndedOnPane(pane, 1902);
  settle();
  d->setUserId(-1);
  ZQLoginHold hold;
  hold.code = 101;
  hold.message = "用户名或密码错误";
  d->setLoginHold(hold);
  wait(4);
  EXPECT_FALSE(pane->isReconnecting());
  wait(60);
  EXPECT_EQ(starts(), 0);
}

TEST_F(RecordReconnect, ATryWhoseStreamRefusedItsCredentialsEndsTheTries) {
  const Pane pane = playingPane();
  paths_->failWith = 11201;
  manager_->streamEndedOnPane(pane, 1902);
  settle();
  wait(1.1);
  EXPECT_EQ(starts(), 1);
  EXPECT_FALSE(pane->isReconnecting());
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastRecordErrorCode(), 11201);
  wait(60);
  EXPECT_EQ(starts(), 1);
}

}  // namespace

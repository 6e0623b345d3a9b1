// The SOAP and RTSP-URL paths of the stream functions, with the SOAP layer
// and its stream client faked: which path a user takes, the URLs built,
// and what each stop and control returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_sessions.h"
#include "vextal/core/vmp_media_sim_test_support.h"

using namespace vextal;
using vextal_test::MediaSim;

namespace {

std::vector<std::string> g_calls;
uint32_t g_nextHandle = 900;

int fakeSoapRealPlay(SdkUser *, LiveNode *, uint32_t *handle) {
  g_calls.push_back("soap-live");
  *handle = ++g_nextHandle;
  return 0;
}
int fakePlayUri(SdkUser *, LiveNode *live, const char *uri, uint32_t *handle) {
  g_calls.push_back(uri);
  live->rtspSession = 5;
  *handle = ++g_nextHandle;
  return 0;
}
int fakeSoapStop(SdkUser *, LiveNode *) {
  g_calls.push_back("soap-stop");
  return 0;
}
int fakeXpClose(LiveNode *live) {
  g_calls.push_back("xp-close " + std::to_string(live->liveId));
  return 471;  // the client's own failure: the stop still counts as done
}
int fakeControl(VodNode *, SdkUser *, uint32_t code, const void *, void *, uint32_t *) {
  g_calls.push_back("control " + std::to_string(code));
  return 1;
}

class VextalStreamPaths : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The SDK stays up once started: an earlier suite may have started it.
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    sim_ = new MediaSim;
    SDK_StreamNeighbours() = {fakeSoapRealPlay, fakePlayUri, fakeSoapStop, fakeXpClose,
                              fakeControl};
  }
  static void TearDownTestSuite() {
    SDK_StreamNeighbours() = {};
    delete sim_;
  }
  void SetUp() override {
    g_calls.clear();
    id_ = sim_->login();
    ASSERT_GT(id_, 0);
    ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &user_), 0);
  }
  void TearDown() override {
    SDK_StopUserStreams(user_, true);
    user_->protocol = 0;
    VEXTAL_Logout(id_);
  }
  static tagVEXTALPlayBackInfo playback(int channel) {
    tagVEXTALPlayBackInfo p{};
    SDK_TimeToDate(1700000100, &p.stBegin, 0);
    SDK_TimeToDate(1700000200, &p.stEnd, 0);
    p.lChannel = channel;
    p.lStreamIndex = 1;
    return p;
  }
  static MediaSim *sim_;
  int32_t id_ = -1;
  UserRef user_;
};
MediaSim *VextalStreamPaths::sim_ = nullptr;

TEST_F(VextalStreamPaths, RtspLiveUrlAndAStopThatAlwaysCounts) {
  tagVEXTALRealPlayInfo info{};
  info.lChannel = 3;
  info.lStreamIndex = 2;
  int32_t h = VEXTAL_RealPlay(id_, &info, nullptr, nullptr, 1);
  ASSERT_GT(h, 0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "rtsp://127.0.0.1:554/unicast/c3/s1/live");
  EXPECT_EQ(user_->rtspUrl.load(), 1);
  EXPECT_EQ(VEXTAL_GetHandleWithSession(5), h);
  EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
  EXPECT_EQ(g_calls.back(), "xp-close " + std::to_string(h));
  EXPECT_EQ(VEXTAL_GetHandleWithSession(5), -1);
  EXPECT_TRUE(sim_->entries(100).empty());
}

TEST_F(VextalStreamPaths, RtspPlaybackIsAPlaybackAndALiveStreamOfOneHandle) {
  tagVEXTALPlayBackInfo p = playback(2);
  int32_t flag = 0;
  int32_t h = VEXTAL_PlayBackByTime(id_, &p, 1, &flag);
  ASSERT_GT(h, 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(g_calls[0], "rtsp://127.0.0.1:554/c2/b1700000100/e1700000200/replay/");
  LiveRef live;
  ASSERT_EQ(SDK_GetLiveCB(static_cast<uint32_t>(h), live.out()), 0);
  live.reset();
  uint8_t out[24];
  uint32_t len = 0;
  EXPECT_EQ(VEXTAL_PlayBackControl(h, PLAY_CONTROL_STATUS_PAUSE, nullptr, 0, out, &len), 1);
  EXPECT_EQ(g_calls.back(), "control 1");
  EXPECT_EQ(VEXTAL_PlayBackControl(h, PLAY_CONTROL_STATUS_SINGLEFRAME, out, 0, out, &len), 0);
  EXPECT_EQ(VEXTAL_PlayBackControl(h, PLAY_CONTROL_STATUS_SINGLEFRAME_SPEED, out, 8, out, &len), 0);
  EXPECT_EQ(g_calls.back(), "control 1");
  EXPECT_EQ(VEXTAL_StopPlayBack(h), 1);
  EXPECT_EQ(g_calls.back(), "xp-close " + std::to_string(h));
  EXPECT_EQ(SDK_GetLiveCB(static_cast<uint32_t>(h), live.out()), kErrNoLive);
  uint32_t scramble = 0;
  EXPECT_EQ(VEXTAL_PlayBackIsSupportScrambling(h, &scramble), -1);
  EXPECT_TRUE(sim_->entries(202).empty());
}

TEST_F(VextalStreamPaths, NatUsersPlayBackOverVmpAndLeaveTheFlag) {
  user_->nat = 1;
  tagVEXTALPlayBackInfo p = playback(9);
  int32_t flag = 7;
  EXPECT_EQ(VEXTAL_PlayBackByTime(id_, &p, 1, &flag), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoVodFind);  // the VMP path wants a search first
  EXPECT_EQ(flag, 7);
  EXPECT_TRUE(g_calls.empty());
  user_->nat = 0;
}

TEST_F(VextalStreamPaths, SoapCamerasLiveOnlyThroughTheSoapLayer) {
  user_->protocol = 1;
  tagVEXTALRealPlayInfo info{};
  info.lChannel = 1;
  info.lStreamIndex = 1;
  int32_t h = VEXTAL_RealPlay(id_, &info, nullptr, nullptr, 1);
  ASSERT_GT(h, 0);
  EXPECT_EQ(g_calls, std::vector<std::string>{"soap-live"});
  tagVEXTALPlayBackInfo p = playback(1);
  EXPECT_EQ(VEXTAL_PlayBackByTime(id_, &p, 0, nullptr), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  tagVEXTALFindCond c{};
  EXPECT_EQ(VEXTAL_FindFile(id_, &c), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
  EXPECT_EQ(g_calls.back(), "soap-stop");
}

TEST_F(VextalStreamPaths, StopTalkOnTheDeviceSendsItsHandle) {
  EXPECT_EQ(VMP_StopVoiceCom(user_, 4242), 0);
  auto stops = sim_->entries(105);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(MediaSim::num(stops[0], "handle"), 4242);
}

// Without a user the handle-returning operations give -1, never a small
// number a caller could take for a handle.
TEST_F(VextalStreamPaths, MissingUserIsAFailureNotAHandle) {
  tagVEXTALFindCond c{};
  EXPECT_EQ(VMP_FindFile(UserRef{}, c), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrParam);
  tagVEXTALPlayBackInfo p = playback(1);
  EXPECT_EQ(VMP_PlayBackByTime(UserRef{}, p, "127.0.0.1", 1), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrParam);
}

}  // namespace

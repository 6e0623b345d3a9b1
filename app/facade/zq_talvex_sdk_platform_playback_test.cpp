// ZQTalvexSDK's platform record search and playback over the real TALVEX_
// stack on a platform login (device type 501) to tools/zeze_sim.py; the platform's
// recordings are played by tools/rtsp_replay_server.py (Range, Scale).
#include "app/facade/zq_talvex_sdk_platform_playback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zeze_app_test::at;
using zeze_app_test::clock;
using zeze_app_test::text;

// The tests poll these counts while playback calls the two callbacks, so they are atomic. They are
// globals shared by the tests, and the fixture zeroes them before each of its own.
std::atomic<int> pictures{0}, frames{0};
void onPicture(void *, tagTALVEXPictureDataV30 *, void *) { ++pictures; }
void onFrame(void *, tagTALVEXParseVideoData *, void *) { ++frames; }

// Each row gives a raw type, the segment type it must become and the kinds it must answer to. Raw
// 0, 5 and 255 become 5, plain, and answer to no kind. Raw 12 and 17 are unknown to the mapping
// and come back unchanged, so a caller can meet segment types outside 2 to 5.
TEST(VmsPlaybackRules, RawRecordTypesBecomeSegmentTypes) {
  struct Case {
    int32_t raw, type;
    bool motion, smart, alarm;
  } cases[] = {
      {4, 2, true, false, false},    {3, 3, false, true, false},    {6, 3, false, true, false},
      {8, 3, false, true, false},    {9, 3, false, true, false},    {10, 3, false, true, false},
      {11, 3, false, true, false},   {1, 4, false, false, true},    {2, 4, false, false, true},
      {7, 4, false, false, true},    {13, 4, false, false, true},   {14, 4, false, false, true},
      {0, 5, false, false, false},   {255, 5, false, false, false}, {5, 5, false, false, false},
      {12, 12, false, false, false}, {17, 17, false, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQTalvexSDK::findFileTypeOfRecordType(c.raw), c.type) << c.raw;
    EXPECT_EQ(ZQTalvexSDK::isMotionRecordFileWithTypeVMS(c.raw), c.motion) << c.raw;
    EXPECT_EQ(ZQTalvexSDK::isSmartRecordFileWithTypeVMS(c.raw), c.smart) << c.raw;
    EXPECT_EQ(ZQTalvexSDK::isAlarmRecordFileWithTypeVMS(c.raw), c.alarm) << c.raw;
  }
}

// Filter 1 keeps everything, and it alone admits the unclassified 12. Filters 2 to 5 keep one
// type, 6 to 11 a pair, 12 to 15 three of the four. Values outside 1 to 15, such as 0, 16 and -1,
// keep nothing, not even plain recordings.
TEST(VmsPlaybackRules, FilterKeepsItsTypes) {
  // Per filter, which of the types 2..5 (and an unclassified 12) it keeps.
  struct Case {
    int32_t filter;
    // The letters stand in the order of `types` below, because the result is built up in that
    // order and compared as a whole string: filter 9 gives "24", never "42".
    const char *kept;  // of "2345c"
  } cases[] = {
      {1, "2345c"}, {2, "2"},    {3, "3"},    {4, "4"},   {5, "5"},   {6, "23"},
      {7, "34"},    {8, "35"},   {9, "24"},   {10, "25"}, {11, "45"}, {12, "234"},
      {13, "235"},  {14, "345"}, {15, "245"}, {0, ""},    {16, ""},   {-1, ""},
  };
  auto channel = std::make_shared<ZQChannelInfoBean>();
  const struct {
    char key;
    int32_t type;
  } types[] = {{'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'c', 12}};
  for (const Case &c : cases) {
    channel->setCurrentRecordListTpye(c.filter);
    std::string kept;
    for (const auto &t : types) {
      // A fresh list per type: the function only appends, so a non-empty list means that this very
      // segment was admitted.
      ZQFindData::List list;
      auto segment = std::make_shared<ZQFindData>();
      segment->fileType = t.type;
      ZQTalvexSDK::findFileistWithFindData(segment, channel, list);
      if (!list.empty()) kept += t.key;
    }
    EXPECT_EQ(kept, c.kept) << "filter " << c.filter;
  }
}

// Without a device the start stops early. The channel's pane gets error code 103 and its stream
// handle stays null, so a caller learns of the failure from the pane, as the function returns
// nothing.
TEST(VmsPlaybackRules, NoDeviceLeavesCode103) {
  auto channel = std::make_shared<ZQChannelInfoBean>();
  ZQTalvexSDK::startPlayBack(channel, nullptr, at(2023, 1, 1, 0, 0, 0), at(2023, 1, 1, 1, 0, 0),
                             at(2023, 1, 1, 0, 0, 0), 1, onPicture, nullptr, nullptr, nullptr);
  EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), 103);
  EXPECT_EQ(channel->previewInfoBean()->recordStreamHandleVMS(), nullptr);
}

// Runs each test against its own simulator, login, device and channel, while the SDK itself is
// initialised once for the whole suite. Tests prime the channel's pane, call the facade, and then
// check both the pane and what the servers saw.
class VmsPlayback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    // The simulator has to be up first: its port goes into the login here and into the device's
    // address below.
    ASSERT_TRUE(sim_.start());
    ZQPublicUtil::useStorage(&store_);
    user_ = login("admin", "admin123");
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
    device_ = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceName = "sim platform";
    l->sdkTypeProtocol = "VMSSDK";
    device_->setLocalDeviceInfo(l);
    device_->setSdkType("VMSSDK");
    // Together with the "VMSSDK" type and the handle in `userId2`, this describes the device as
    // one behind a platform login.
    device_->setDVRType(2);
    device_->setUserId2(user_);
    channel_ = std::make_shared<ZQChannelInfoBean>();
    // Index 3 is the channel number in the replay server's mount "/record/3" and in the record
    // address routes the tests configure, so these must change together.
    channel_->channelDetailInfo()->setChannelIndex(3);
    channel_->channelDetailInfo()->setChannelName("gate");
    // Filter 1 keeps every type, so a test that sets no filter of its own sees all that the search
    // returned.
    channel_->setCurrentRecordListTpye(1);
    pictures = 0;
    frames = 0;
  }
  void *login(const char *user, const char *password) {
    return zeze_app_test::platformLogin(sim_.port, user, password);
  }
  // tools/zeze_sim_platform.json, the shared platform scenario, logged in
  // as its restricted user.
  void usePlatformScenario() {
    // The scenario is loaded before the new login. The new handle must replace the old one in both
    // `user_` and the device: searches go through the device's copy, while TearDown logs out
    // `user_`.
    const std::string scenario = zeze_app_test::platformScenario();
    ASSERT_FALSE(scenario.empty());
    sim_.config(scenario);
    TALVEX_Logout(user_);
    user_ = login("operator", "op-Pass12");
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
    device_->setUserId2(user_);
  }
  void TearDown() override {
    if (user_) TALVEX_Logout(user_);
    // Neighbour hooks are global and may capture locals of the test that installed them, so they
    // are dropped before the next test. The storage pointer is cleared for the same reason, as
    // `store_` dies with the fixture.
    ZQFacadeNeighbours::install({});
    ZQPublicUtil::useStorage(nullptr);
  }
  std::shared_ptr<ZQPreviewInfoBean> pane() { return channel_->previewInfoBean(); }

  // "stream:position" of every record search the platform answered.
  std::vector<std::string> searches() {
    std::vector<std::string> out;
    for (const auto &[target, headers] : sim_.requests()) {
      if (target.find("/Records?") == std::string::npos) continue;
      // With digest authentication a request can go out once without credentials and again with a
      // `response=` field. Counting only the second kind gives one entry per search.
      if (headers.find("response=") == std::string::npos) continue;
      // Both markers are 9 characters long, so adding 9 lands on the value behind them. A target
      // with "/Streams/0/Records?" and "Position=2&" yields "0:2". If no '&' follows, the length
      // runs past the end and `substr` takes the rest.
      const size_t s = target.find("/Streams/") + 9;
      const size_t p = target.find("Position=") + 9;
      out.push_back(target.substr(s, target.find('/', s) - s) + ":" +
                    target.substr(p, target.find('&', p) - p));
    }
    return out;
  }
  // Times are epoch seconds. `type` is the platform's own code, not the raw type the facade
  // classifies: in these tests 256 arrives as raw 6, 4 as raw 4, 8 as raw 1 and 128 as raw 0.
  // `name` is inserted without JSON escaping.
  static std::string recordJson(const char *name, int64_t begin, int64_t end, int32_t type) {
    return std::string(R"({"FileName": ")") + name + R"(", "Begin": )" + std::to_string(begin) +
           R"(, "End": )" + std::to_string(end) + R"(, "RecordType": )" + std::to_string(type) +
           "}";
  }

  // tools/rtsp_replay_server.py serving the platform's record address of
  // the channel; the sim hands that address out.
  int startReplayServer(testsupport::PeerProcess &server) {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    // A server that does not start gives 0, which callers rule out with an assertion before they
    // play anything.
    if (!server.start({"/usr/bin/python3", script, "--user", "admin", "--password", "admin123",
                       "--mount", "/record/3"}))
      return 0;
    // The port is known only once the server runs, so the simulator is told the stream address
    // afterwards, and a test must call this helper before `startPlayBack`.
    int port = server.waitPort();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) + R"("})");
    return port;
  }
  // Waits up to 20 seconds for a line with the prefix and returns it whole, since `waitLine` hands
  // back only what follows the prefix. A timeout gives an empty string, which the callers' checks
  // then report.
  static std::string nextLine(testsupport::PeerProcess &server, const std::string &prefix) {
    auto rest = server.waitLine(prefix, std::chrono::seconds(20));
    return rest ? prefix + *rest : "";
  }
  // Returns the text from "scale=" to the end of the line, or an empty string for a PLAY without
  // one. Results are compared with each other, so no test depends on how the scale is written.
  static std::string scaleOf(const std::string &line) {
    const size_t at = line.find("scale=");
    return at == std::string::npos ? "" : line.substr(at);
  }

  // Declared before `store_`, which is built on its `defaults`; members are initialised in this
  // order and destroyed in reverse.
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  SimDevice sim_;
  void *user_ = nullptr;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

// In the first row the channel is under a camera, so location 1 is asked first. The recordings are
// at "0:2", so a second search at 2 finds them. When the first place has them, as in the last two
// rows, no second search is sent.
TEST_F(VmsPlayback, EmptyLocationIsSearchedAgainAtTheOther) {
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  const int64_t b = ZQPublicUtil::getTimestampWithTimeStruct(from).value();
  struct Case {
    bool underCamera;
    const char *where;                  // the place that has the recordings
    std::vector<std::string> searched;  // in order
    int32_t location;                   // left in the pane
  } cases[] = {
      {true, "0:2", {"0:1", "0:2"}, 2},
      {false, "0:1", {"0:2", "0:1"}, 1},
      {true, "0:1", {"0:1"}, 1},
      {false, "0:2", {"0:2"}, 2},
  };
  for (const Case &c : cases) {
    // The simulator's request log grows over the rows, so only entries past this mark belong to
    // the current one.
    const size_t before = searches().size();
    sim_.config(std::string(R"({"records_at": {")") + c.where + R"(": [)" +
                recordJson("a", b, b + 60, 256) + "," + recordJson("b", b + 60, b + 120, 4) +
                "]}}");
    channel_->setIsVmsUnderIPC(c.underCamera);
    // The pane counts streams from 1 and the search from 0: a pane value of 1 is asked for as
    // stream 0, hence the "0:" in every expected search.
    pane()->setRecordingStreamType(1);
    ZQFindData::List list;
    ZQTalvexSDK::queryFindDataList(list, channel_, device_, from, to);
    ASSERT_EQ(list.size(), 2u) << c.where;
    EXPECT_EQ(list[0]->fileName, "a");
    EXPECT_EQ(list[0]->fileType, 3);  // raw 6: smart
    EXPECT_EQ(list[1]->fileType, 2);  // raw 4: motion
    EXPECT_EQ(text(list[0]->startTime()), text(from));
    EXPECT_EQ(text(list[1]->stopTime()), text(at(2023, 11, 14, 10, 2, 0)));
    // The pane keeps the location that had the recordings, not the one asked first.
    EXPECT_EQ(pane()->recordLocationType(), c.location) << c.where;
    const std::vector<std::string> all = searches();
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        c.searched)
        << c.where;
  }
}

// The only recording lies on the sub stream. Stream 2 is refused, stream 1 is asked at the same
// location, and the pane follows: its stream type goes from 3 to 2, for browsing and for playing,
// and the primed error 5 is cleared.
TEST_F(VmsPlayback, ThirdStreamRefusedIsSearchedOnTheSubStream) {
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  const int64_t b = ZQPublicUtil::getTimestampWithTimeStruct(from).value();
  sim_.config(std::string(R"({"records_at": {"1:2": [)") + recordJson("s", b, b + 30, 128) + "]}}");
  pane()->setRecordingStreamType(3);
  // This overload searches only where the pane points and has no location fall-back, so the test
  // sets the place itself.
  pane()->setRecordLocationType(2);
  pane()->setLastErrorCode(5);
  ZQFindData::List list;
  ZQTalvexSDK::queryFindDataList(list, channel_, device_, from, to, 2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->fileType, 5);  // raw 0: plain
  EXPECT_EQ(pane()->recordingStreamType(), 2);
  EXPECT_EQ(pane()->recordingStreamTypePlaying(), 2);
  EXPECT_EQ(pane()->lastErrorCode(), 0);
  EXPECT_EQ(searches(), (std::vector<std::string>{"2:2", "1:2"}));

  // The filter drops what it does not ask for.
  list.clear();
  channel_->setCurrentRecordListTpye(2);
  // Asked directly on the sub stream, where the plain recording is found again; filter 2 admits
  // motion only, so the list stays empty.
  ZQTalvexSDK::queryFindDataList(list, channel_, device_, from, to, 1);
  EXPECT_TRUE(list.empty());

  // Nothing found on another stream: the pane takes that stream all the same.
  pane()->setRecordingStreamType(3);
  pane()->setLastErrorCode(5);
  // An empty answer still counts as a successful search: the pane takes stream type 0 + 1 = 1 and
  // its error goes from 5 to 0.
  ZQTalvexSDK::queryFindDataList(list, channel_, device_, from, to, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(pane()->recordingStreamType(), 1);
  EXPECT_EQ(pane()->recordingStreamTypePlaying(), 1);
  EXPECT_EQ(pane()->lastErrorCode(), 0);
}

// With no login handle the search fails before any request leaves, and not with the code that
// allows a retry. The primed stream type 3 and error 5 must survive, so a failed search does not
// switch the pane's stream.
TEST_F(VmsPlayback, OtherSearchFailuresLeaveThePaneAlone) {
  device_->setUserId2(nullptr);
  pane()->setRecordingStreamType(3);
  pane()->setRecordingStreamTypePlaying(3);
  pane()->setLastErrorCode(5);
  ZQFindData::List list;
  ZQTalvexSDK::queryFindDataList(list, channel_, device_, at(2023, 1, 1, 0, 0, 0),
                                 at(2023, 1, 1, 1, 0, 0), 2);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(pane()->recordingStreamType(), 3);
  EXPECT_EQ(pane()->lastErrorCode(), 5);
  EXPECT_TRUE(searches().empty());
}

TEST_F(VmsPlayback, SearchTimesFollowTheDevicesZoneBothWays) {
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Pacific/Kiritimati";  // far from any zone the tests run in
  channel_->setPreviewDstTimeBean(zone);
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  // 10:00 in this zone, 14 hours ahead of UTC, is 20:00 UTC on the day before. The recording is
  // placed at that instant, so it comes back as 10:00 only if the answer is converted through the
  // same zone.
  const int64_t b = ZQPublicUtil::getTimestampWithTimeZone(zone->deviceTimeZone, from).value();
  // If the machine's own zone gave the same instant, the checks below could not tell the two
  // conversions apart.
  ASSERT_NE(b, ZQPublicUtil::getTimestampWithTimeStruct(from).value());
  sim_.config(std::string(R"({"records_at": {"0:2": [)") + recordJson("z", b, b + 60, 8) + "]}}");
  pane()->setRecordingStreamType(1);
  ZQFindData::List list;
  ZQTalvexSDK::queryFindDataList(list, channel_, device_, from, to);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->fileType, 4);  // raw 1: alarm
  EXPECT_EQ(text(list[0]->startTime()), text(from));
  EXPECT_EQ(text(list[0]->stopTime()), text(at(2023, 11, 14, 10, 1, 0)));
  // The list alone does not show which times were asked for, so the request is checked too. The
  // trailing '&' makes the whole number match, not just its leading digits.
  bool sent = false;
  for (const auto &[target, headers] : sim_.requests())
    sent = sent || target.find("Begin=" + std::to_string(b) + "&") != std::string::npos;
  EXPECT_TRUE(sent);
}

// Follows one recording from start to stop. Codes in the pane are primed with odd values first, so
// that a check can tell a code that was written from one that was left alone.
TEST_F(VmsPlayback, TimePathPlaysAndTheControlsReachTheServer) {
  testsupport::PeerProcess replay;
  ASSERT_GT(startReplayServer(replay), 0);
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0),
                      position = at(2023, 11, 14, 10, 1, 0);
  // Set so that the start can be seen to clear it.
  channel_->setIsSupportFishEye(true);
  pane()->setRecordingStreamType(1);
  pane()->setRecordingStreamTypePlaying(1);
  pane()->setLastRecordErrorCode(9);
  ZQTalvexSDK::startPlayBack(channel_, device_, from, to, position, 1, onPicture, onFrame, nullptr,
                             nullptr);
  void *handle = pane()->recordStreamHandleVMS();
  ASSERT_NE(handle, nullptr) << pane()->lastRecordErrorCode();
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  EXPECT_FALSE(channel_->isSupportFishEye());
  // The range asked for begins at the position, 10:01, and not at the segment's start, 10:00; it
  // ends at the stop time, 11:00.
  const int64_t begin = ZQPublicUtil::getTimestampWithTimeStruct(position).value();
  const int64_t end = ZQPublicUtil::getTimestampWithTimeStruct(to).value();
  const std::string first = nextLine(replay, "PLAY ");
  EXPECT_NE(first.find("clock=" + clock(begin) + "-" + clock(end)), std::string::npos) << first;
  // Waits at most 200 times 100 ms, 20 seconds, and leaves as soon as both counts reach 3.
  for (int i = 0; i < 200 && (pictures.load() < 3 || frames.load() < 3); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Pictures reach the video callback, parsed frames the recording one.
  EXPECT_GE(pictures.load(), 3);
  EXPECT_GE(frames.load(), 3);

  // Speed 12 goes out as the SDK's 16.
  ZQTalvexSDK::playbackControl_SetSpeed(ZQTalvexSDK::Login::Platform, channel_, 12);
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  const std::string twelve = scaleOf(nextLine(replay, "PLAY "));
  // The SDK takes the speed through a pointer to a 64-bit value. Sending 16 directly must give the
  // same scale as the facade's 12.
  int64_t sixteen = 16;
  ASSERT_TRUE(TALVEX_PlayBackControl(handle, TALVEX_PLAY_CTRL_SETPLAYSPEED, &sixteen));
  EXPECT_EQ(twelve, scaleOf(nextLine(replay, "PLAY ")));
  // An unconverted 12 must give another scale. This shows that the facade translates the value,
  // and that the match above was not one between two empty strings.
  int64_t raw12 = 12;
  ASSERT_TRUE(TALVEX_PlayBackControl(handle, TALVEX_PLAY_CTRL_SETPLAYSPEED, &raw12));
  EXPECT_NE(twelve, scaleOf(nextLine(replay, "PLAY ")));
  ZQTalvexSDK::playbackControl_SetSpeed(ZQTalvexSDK::Login::Platform, channel_, 9);
  // Takes the PLAY line of the speed change out of the way, so that the one read after the resume
  // is the resume's own.
  nextLine(replay, "PLAY ");

  ZQTalvexSDK::playbackControl_Pause(ZQTalvexSDK::Login::Platform, channel_);
  EXPECT_NE(nextLine(replay, "PAUSE"), "");
  pane()->setLastRecordErrorCode(7);
  ZQTalvexSDK::playbackControl_Resume(ZQTalvexSDK::Login::Platform, channel_);
  EXPECT_EQ(pane()->lastRecordErrorCode(), 7);  // only a failure writes it
  EXPECT_NE(nextLine(replay, "PLAY "), "");

  const tagVEXTALTime jump = at(2023, 11, 14, 10, 30, 0);
  pane()->setLastSectionErrorCode(4);
  EXPECT_TRUE(
      ZQTalvexSDK::playbackControl_SetProgress(ZQTalvexSDK::Login::Platform, channel_, jump));
  // A successful seek clears both codes: the 4 set just above and the 7 that the resume left in
  // place.
  EXPECT_EQ(pane()->lastSectionErrorCode(), 0);
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  const std::string seek = nextLine(replay, "PLAY ");
  EXPECT_NE(seek.find("clock=" + clock(ZQPublicUtil::getTimestampWithTimeStruct(jump).value())),
            std::string::npos)
      << seek;
  EXPECT_TRUE(ZQTalvexSDK::stopPlayback(ZQTalvexSDK::Login::Platform, channel_));
  EXPECT_EQ(pane()->recordStreamHandleVMS(), nullptr);

  // Controls on a stopped stream fail and say so in the pane.
  bool read = true;
  tagVEXTALTime none = ZQTalvexSDK::playbackControl_GetProgess(
      ZQTalvexSDK::Login::Platform, channel_, [&](bool ok) { read = ok; });
  EXPECT_FALSE(read);
  EXPECT_EQ(text(none), text(at(0, 0, 0, 0, 0, 0)));
  ZQTalvexSDK::playbackControl_Resume(ZQTalvexSDK::Login::Platform, channel_);
  EXPECT_NE(pane()->lastRecordErrorCode(), 7);
  // Zeroed so that the equality below shows the failed speed change writing the same code to both
  // fields.
  pane()->setLastErrorCode(0);
  ZQTalvexSDK::playbackControl_SetSpeed(ZQTalvexSDK::Login::Platform, channel_, 11);
  EXPECT_NE(pane()->lastRecordErrorCode(), 0);
  EXPECT_EQ(pane()->lastErrorCode(), pane()->lastRecordErrorCode());
  EXPECT_FALSE(
      ZQTalvexSDK::playbackControl_SetProgress(ZQTalvexSDK::Login::Platform, channel_, jump));
  EXPECT_NE(pane()->lastSectionErrorCode(), 0);
  // Cleared again, since the failed seek has just set it and the single-frame step must be seen to
  // report its own failure.
  pane()->setLastSectionErrorCode(0);
  EXPECT_FALSE(ZQTalvexSDK::playbackControl_PlaySingleFrame(ZQTalvexSDK::Login::Platform, channel_,
                                                            0, jump));
  EXPECT_NE(pane()->lastSectionErrorCode(), 0);
}

// The times passed in are read as the device's wall clock, both by the start and by a later seek.
// 10:01 at UTC+14 goes out as 20:01 UTC of the day before.
TEST_F(VmsPlayback, ZoneRuleMovesSentTimesIntoTheDevicesZone) {
  testsupport::PeerProcess replay;
  ASSERT_GT(startReplayServer(replay), 0);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Pacific/Kiritimati";
  channel_->setPreviewDstTimeBean(zone);
  pane()->setRecordingStreamType(1);
  pane()->setRecordingStreamTypePlaying(1);
  const tagVEXTALTime position = at(2023, 11, 14, 10, 1, 0);
  ZQTalvexSDK::startPlayBack(channel_, device_, at(2023, 11, 14, 10, 0, 0),
                             at(2023, 11, 14, 11, 0, 0), position, 2, onPicture, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(pane()->recordStreamHandleVMS(), nullptr) << pane()->lastRecordErrorCode();
  const int64_t deviceBegin =
      ZQPublicUtil::getTimestampWithTimeZone(zone->deviceTimeZone, position).value();
  ASSERT_NE(deviceBegin, ZQPublicUtil::getTimestampWithTimeStruct(position).value());
  const std::string first = nextLine(replay, "PLAY ");
  EXPECT_NE(first.find("clock=" + clock(deviceBegin) + "-"), std::string::npos) << first;
  const tagVEXTALTime jump = at(2023, 11, 14, 10, 30, 0);
  EXPECT_TRUE(
      ZQTalvexSDK::playbackControl_SetProgress(ZQTalvexSDK::Login::Platform, channel_, jump));
  const std::string seek = nextLine(replay, "PLAY ");
  EXPECT_NE(
      seek.find("clock=" +
                clock(ZQPublicUtil::getTimestampWithTimeZone(zone->deviceTimeZone, jump).value())),
      std::string::npos)
      << seek;
  EXPECT_TRUE(ZQTalvexSDK::stopPlayback(ZQTalvexSDK::Login::Platform, channel_));
}

// The fast path: the platform's record address, then one FASTPLAY to it
// (tools/fake_rtsp_device.py, which logs what it was asked and sends media).
TEST_F(VmsPlayback, FastPathAsksTheAddressThenPlaysIt) {
  // `mkdtemp` writes the final name into its argument, so this must be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/talvex_vfp_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string log = std::string(dir) + "/requests.log";
  testsupport::PeerProcess fake;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/fake_rtsp_device.py";
  ASSERT_TRUE(fake.start(
      {"/usr/bin/python3", script, "--user", "admin", "--password", "admin123", "--log", log}));
  const int port = fake.waitPort();
  ASSERT_GT(port, 0) << fake.errors();
  // The key carries the method for the simulator's route table; the check on the requests further
  // down strips "GET ", 4 characters, to get the bare path.
  const std::string route = "GET /ZEZE/V1.0/Channels/3/Media/Video/Streams/RecordURL";
  sim_.config(R"({"routes": {")" + route +
              R"(": {"json": )"
              R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {"URL": )"
              R"("rtsp://127.0.0.1:)" +
              std::to_string(port) + R"(/live"}}}}}})");
  int fisheyes = 0;
  ZQFacadeNeighbours n;
  n.isFishEyeModel = [] { return true; };
  // Counts into a local by reference, which is valid only while this test runs; TearDown removes
  // the hook.
  n.enterFishEyeModel = [&](const ZQTalvexSDK::Device &, const ZQTalvexSDK::Channel &) {
    ++fisheyes;
  };
  ZQFacadeNeighbours::install(std::move(n));
  // With this flag set the start sends FASTPLAY to the address; the time path test leaves it alone
  // and sees PLAY.
  device_->setIsSupportFastplay(true);
  pane()->setRecordingStreamType(1);
  pane()->setRecordingStreamTypePlaying(1);
  pane()->setRecordLocationType(2);
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  ZQTalvexSDK::startPlayBack(channel_, device_, from, to, from, 1, onPicture, onFrame, nullptr,
                             nullptr);
  ASSERT_NE(pane()->recordStreamHandleVMS(), nullptr) << pane()->lastRecordErrorCode();
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  // The hook is called once the stream has started. The failed start at the end leaves the count
  // at 1, so a refusal does not switch the view.
  EXPECT_EQ(fisheyes, 1);
  // The address was asked for this channel and span.
  const int64_t begin = ZQPublicUtil::getTimestampWithTimeStruct(from).value();
  bool asked = false;
  for (const auto &[target, headers] : sim_.requests())
    asked = asked || (target.rfind(route.substr(4) + "?", 0) == 0 &&
                      target.find("Begin=" + std::to_string(begin)) != std::string::npos);
  EXPECT_TRUE(asked);
  std::string requests;
  if (FILE *f = std::fopen(log.c_str(), "r")) {
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) requests.append(buf, got);
    std::fclose(f);
  }
  // The device's log shows that the address the platform handed out, port and path included, is
  // the one played.
  EXPECT_NE(requests.find("FASTPLAY rtsp://127.0.0.1:" + std::to_string(port) + "/live"),
            std::string::npos)
      << requests;
  // Parsed frames go to the recording callback (the device's media is not
  // a picture a decoder makes anything of).
  for (int i = 0; i < 200 && frames.load() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GE(frames.load(), 3);
  EXPECT_TRUE(ZQTalvexSDK::stopPlayback(ZQTalvexSDK::Login::Platform, channel_));

  // No address: the SDK's error, no stream.
  sim_.config(
      R"({"routes": {")" + route +
      R"(": {"json": {"Response": {"ResponseCode": 1, "StatusCode": 60002, "Data": {}}}}}})");
  // The stream was stopped just before, so the null handle checked here is the result of this
  // start.
  ZQTalvexSDK::startPlayBack(channel_, device_, from, to, from, 1, onPicture, onFrame, nullptr,
                             nullptr);
  EXPECT_EQ(pane()->recordStreamHandleVMS(), nullptr);
  EXPECT_NE(pane()->lastRecordErrorCode(), 0);
  EXPECT_EQ(fisheyes, 1);
  // The log goes first, because `rmdir` removes only an empty directory.
  std::remove(log.c_str());
  rmdir(dir);
}

// The stream index is the platform's business; the RTSP stream-type word
// stays 0, else the sub stream's index 1 asks for UDP framing on a TCP link
// and no picture comes.
TEST_F(VmsPlayback, ASubStreamPlaysOverTheRtspConnection) {
  testsupport::PeerProcess replay;
  ASSERT_GT(startReplayServer(replay), 0);
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  // The pane's 2 is the sub stream, index 1 in the platform's counting.
  pane()->setRecordingStreamType(2);
  pane()->setRecordingStreamTypePlaying(2);
  pictures = 0;
  ZQTalvexSDK::startPlayBack(channel_, device_, from, to, from, 1, onPicture, onFrame, nullptr,
                             nullptr);
  ASSERT_NE(pane()->recordStreamHandleVMS(), nullptr) << pane()->lastRecordErrorCode();
  EXPECT_NE(nextLine(replay, "PLAY "), "");
  // Pictures are what this test is about: a PLAY line alone would show only that the server was
  // asked, not that its media arrived.
  for (int i = 0; i < 200 && pictures.load() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GE(pictures.load(), 3);
  EXPECT_TRUE(ZQTalvexSDK::stopPlayback(ZQTalvexSDK::Login::Platform, channel_));
}

// The channel is not under a camera, so the search starts at location 2. Stream 2 is refused and
// stream 1 answers at the same place, so location 1 is not tried. The unclassified 17 stays in the
// list because the fixture's filter is 1.
TEST_F(VmsPlayback, SharedPlatformScenarioFallsBackToTheSubStream) {
  usePlatformScenario();
  channel_->channelDetailInfo()->setChannelIndex(1);
  pane()->setRecordingStreamType(3);
  ZQFindData::List list;
  ZQTalvexSDK::queryFindDataList(list, channel_, device_, at(2027, 1, 15, 0, 0, 0),
                                 at(2027, 1, 16, 0, 0, 0));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->fileName, "platform-sub-1");
  EXPECT_EQ(list[0]->fileType, 4);   // raw 1: alarm
  EXPECT_EQ(list[1]->fileType, 17);  // a raw type of no kind stays as it is
  EXPECT_EQ(text(list[0]->startTime()), text(ZQPublicUtil::getTimeStructWithTimestamp(1800000000)));
  EXPECT_EQ(pane()->recordingStreamType(), 2);
  EXPECT_EQ(pane()->recordLocationType(), 2);
  EXPECT_EQ(searches(), (std::vector<std::string>{"2:2", "1:2"}));
}

// tools/fake_rtsp_device.py's "ext" stream stamps every packet with the
// play time 1 (the device's seconds): the position read back is that second
// in the phone's clock, through the device's zone when one is known.
TEST_F(VmsPlayback, ZoneRuleMovesTheReadPositionBackIntoThePhonesClock) {
  testsupport::PeerProcess fake;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/fake_rtsp_device.py";
  ASSERT_TRUE(fake.start({"/usr/bin/python3", script, "--user", "admin", "--password", "admin123",
                          "--log", "/dev/null"}));
  const int port = fake.waitPort();
  ASSERT_GT(port, 0) << fake.errors();
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/3/Media/Video/Streams/RecordURL": {"json": )"
              R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {"URL": )"
              R"("rtsp://127.0.0.1:)" +
              std::to_string(port) + R"(/live_ext"}}}}}})");
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Pacific/Kiritimati";
  channel_->setPreviewDstTimeBean(zone);
  pane()->setRecordingStreamType(1);
  pane()->setRecordingStreamTypePlaying(1);
  ZQTalvexSDK::startPlayBack(channel_, device_, at(2023, 11, 14, 10, 0, 0),
                             at(2023, 11, 14, 11, 0, 0), at(2023, 11, 14, 10, 0, 0), 1, onPicture,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(pane()->recordStreamHandleVMS(), nullptr) << pane()->lastRecordErrorCode();
  // Reading the position can fail at first, so it is tried up to 100 times, 100 ms apart. `ok` is
  // tested right after the call, which relies on the callback having run by the time the call
  // returns.
  auto read = [&] {
    bool ok = false;
    tagVEXTALTime t{};
    for (int i = 0; i < 100 && !ok; ++i) {
      t = ZQTalvexSDK::playbackControl_GetProgess(ZQTalvexSDK::Login::Platform, channel_,
                                                  [&](bool r) { ok = r; });
      if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(ok);
    return t;
  };
  const tagVEXTALTime inZone = read();
  EXPECT_EQ(text(inZone),
            text(ZQPublicUtil::deviceGetTimeStructWithTimeZone(zone->deviceTimeZone, 1)));
  // Shows that second 1 reads differently in the two zones, without which the check above would
  // also pass with the zone ignored.
  EXPECT_NE(text(inZone), text(ZQPublicUtil::getTimeStructWithTimestamp(1)));
  // Without the device's zone the phone's is used.
  channel_->setPreviewDstTimeBean(nullptr);
  // The zone is taken away while the stream plays, and the next read already follows the phone's:
  // it is looked up at each read, not fixed at the start.
  EXPECT_EQ(text(read()), text(ZQPublicUtil::getTimeStructWithTimestamp(1)));
  EXPECT_TRUE(ZQTalvexSDK::stopPlayback(ZQTalvexSDK::Login::Platform, channel_));
}

}  // namespace

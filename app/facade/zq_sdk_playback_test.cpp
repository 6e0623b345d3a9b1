// The "SDK2" facade's recording search and playback on the VMP recorder
// simulator (tools/vmp_sim.py and its stream modules; a recording of painted
// picture indices shows where the playback begins) and, for a device path
// that has neither, the SOAP camera simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_sdk_playback.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "vextal/core/vmp_media_sim_test_support.h"
#include "testsupport/playback_fixture.h"
#include "vextal/soap/soap_cam_test_support.h"

namespace {

using sdk2_test::channelOf;
using vextal_test::MediaSim;

// Ranges, seek positions and recordings are laid out from this second, so values on the wire can
// be compared as plain numbers such as kBase + 120.
constexpr int64_t kBase = 1700000000;

// Registered while the program's globals are built, before the tests run. GoogleTest owns the
// environment and tears it down after the last test.
const auto *const kStopRtsp =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

tagVEXTALTime at(int64_t seconds) { return ZQPublicUtil::getTimeStructWithTimestamp(seconds); }
// The inverse of `at`. A time that cannot be converted gives -1, so a comparison fails instead of
// reading an empty optional.
int64_t secondsOf(const tagVEXTALTime &t) {
  return ZQPublicUtil::getTimestampWithTimeStruct(t).value_or(-1);
}

// Callbacks that do nothing, for tests that look at requests and codes rather than at pictures.
void onData(int32_t, void *, void *, int32_t) {}
void onSource(int32_t, const uint8_t *, uint32_t, uint32_t, uint32_t, void *) {}
void onMsg(int32_t, VEXTAL_PLAYER_RUN_INFO_S *, void *) {}

// What a playback of the painted recording showed: picture indices and run
// messages, in order.
struct Sdk2Seen {
  // The callbacks append while the test body polls, so both sides take this lock. The object is
  // global because startPlayBack registers its callbacks with a null user value.
  std::mutex lock;
  std::vector<int> indices, messages;
  size_t count(bool ofPictures) {
    std::lock_guard<std::mutex> g(lock);
    return ofPictures ? indices.size() : messages.size();
  }
} sdk2Seen;
void onSdk2Picture(int32_t, void *data, void *, int32_t) {
  const auto *p = static_cast<const tagVEXTALPictureData *>(data);
  // The index is painted into the picture itself and is read from the first plane before the lock
  // is taken, so the lock is held just for the append.
  const int index =
      testsupport::paintedFrameIndex(p->apucPlane[0], p->aulLineSize[0],
                                     static_cast<int>(p->ulWidth), static_cast<int>(p->ulHeight));
  std::lock_guard<std::mutex> g(sdk2Seen.lock);
  sdk2Seen.indices.push_back(index);
}
void onSdk2Msg(int32_t, VEXTAL_PLAYER_RUN_INFO_S *info, void *) {
  std::lock_guard<std::mutex> g(sdk2Seen.lock);
  sdk2Seen.messages.push_back(info->lMsgCode);
}

class Sdk2Playback : public sdk2_test::Sdk2Test {
 protected:
  // One simulator serves the whole suite; SetUp resets it so that no test sees the requests or
  // settings of another.
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new MediaSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    sim_->config(R"({"records": 3})");
    ZQPublicUtil::useStorage(&store_);
    // A new login for each test gives a record whose search form has not been asked yet, so the
    // first search of a test may send a probe as well.
    nvr_ = loggedIn(sim_->web, 1);
    channel_ = channelOf(*nvr_, 2);
  }
  void TearDown() override {
    // Ends a playback the test left running. Any handle other than 0 is stopped here, so a test
    // that stores a made-up one must put it back.
    if (channel_->previewInfoBean()->recordStreamHandleSDK2() != 0) ZQSDK::stopPlayBack(channel_);
    // `store_` dies with the fixture, so the utility has to let go of its pointer first.
    ZQPublicUtil::useStorage(nullptr);
    Sdk2Test::TearDown();
  }

  ZQFindData::List search(const std::shared_ptr<ZQChannelInfoBean> &channel,
                          const std::shared_ptr<ZQDeviceInfoBean> &device) {
    ZQFindData::List out;
    ZQSDK::queryFindDataList(out, channel, device, at(kBase), at(kBase + 86400));
    return out;
  }
  // The range is 4000 seconds long and the position lies 120 seconds in unless given, so the open
  // request and the start command carry different times.
  void start(const std::shared_ptr<ZQChannelInfoBean> &channel,
             const std::shared_ptr<ZQDeviceInfoBean> &device, int64_t toTime = kBase + 120) {
    ZQSDK::startPlayBack(channel, device, at(kBase), at(kBase + 4000), at(toTime), onData, onData,
                         onData, onSource, onMsg, onData);
  }
  // `entries` gives the requests the simulator noted under a code: 201 is a search of the first
  // form, 240 one of the second, 202 opens a playback and 204 is a playback command. Stream types
  // count from 0 on the wire, so type 3 shows as 2.
  std::vector<int> streamTypes(int code) {
    std::vector<int> out;
    for (auto *e : sim_->entries(code))
      out.push_back(static_cast<int>(MediaSim::num(e, "stream_type")));
    return out;
  }

  inline static MediaSim *sim_ = nullptr;
  // Must stand before `store_`, which is built on its defaults: members are initialised in the
  // order of their declaration.
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

TEST_F(Sdk2Playback, CameraIsRefusedWith260AndNothingIsAsked) {
  auto camera = loggedIn(sim_->web, 0);
  auto channel = channelOf(*camera, 1);
  EXPECT_TRUE(search(channel, camera).empty());
  EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), 260);
  // Neither search form went out, so the refusal comes from the facade and not from the device.
  EXPECT_TRUE(sim_->entries(201).empty());
  EXPECT_TRUE(sim_->entries(240).empty());
}

// The second form is asked once per record; a refusal (34) settles on the
// first form, any other failure asks again next time.
TEST_F(Sdk2Playback, RequestFormIsDetectedOncePerRecord) {
  // After result 0 the form is known, and the second search sends one second-form request. After
  // 34 it sends one of the first form. After 5 the question is still open, so it probes and then
  // searches, which makes two of the second form.
  struct Case {
    int firstResult;
    bool detected, newApi;
    size_t secondForms, firstForms;  // requests of the second search
  } cases[] = {
      {0, true, true, 1, 0},
      {34, true, false, 0, 1},
      {5, false, false, 2, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.firstResult);
    auto nvr = loggedIn(sim_->web, 1);
    auto channel = channelOf(*nvr, 1);
    // Reset after the login, so that the entries hold nothing but search requests.
    sim_->reset();
    sim_->config(R"({"records": 3, "query_result": )" + std::to_string(c.firstResult) + "}");
    search(channel, nvr);
    EXPECT_EQ(nvr->isDetect(), c.detected);
    EXPECT_EQ(nvr->supportNewAPI(), c.newApi);
    sim_->reset();
    sim_->config(R"({"records": 3})");
    EXPECT_EQ(search(channel, nvr).size(), 3u);
    EXPECT_EQ(sim_->entries(240).size(), c.secondForms);
    EXPECT_EQ(sim_->entries(201).size(), c.firstForms);
    // Holds for the case left open as well, since the second search met a device that answers the
    // probe.
    EXPECT_TRUE(nvr->isDetect());
  }
}

// What the device told is kept on the device manager's record of it, whose
// login the search uses, when the manager lists the device.
TEST_F(Sdk2Playback, TheManagersRecordLearnsTheForm) {
  auto listed = loggedIn(sim_->web, 1);
  auto given = sdk2_test::deviceAt(sim_->web, 1);  // same device id, no login
  auto &manager = ZQDeviceInfoManager::sharedInstance();
  manager.deviceInfoList.addObject(listed);
  auto channel = channelOf(*given, 1);
  const size_t found = search(channel, given).size();
  // Taken off the list before the checks, as the manager is one shared instance that the other
  // tests use too.
  manager.deviceInfoList.removeObject(listed);
  // The given device has no login, so three results show that the listed record's user id was
  // used.
  EXPECT_EQ(found, 3u);
  EXPECT_TRUE(listed->isDetect());
  EXPECT_TRUE(listed->supportNewAPI());
  EXPECT_FALSE(given->isDetect());
}

TEST_F(Sdk2Playback, ThirdStreamWithoutRecordingsFallsBackToTheSubStream) {
  struct Case {
    int records;
    int32_t asked;
    // Asked for 3 with nothing recorded, the facade searches 3 and then 2, sent as 2 and 1. Asked
    // for 1 with nothing recorded, it sends 0 once, because only stream 3 falls back.
    std::vector<int> sent;  // stream types on the wire, 0-based
    int32_t settled;
    size_t found;
  } cases[] = {
      {0, 3, {2, 1}, 2, 0},
      // The first recording has type byte 0 but a start time: it counts.
      {3, 3, {2}, 3, 3},
      {0, 1, {0}, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.records);
    auto nvr = loggedIn(sim_->web, 1);
    nvr->setIsDetect(true);  // first form, so every search is one request
    auto channel = channelOf(*nvr, 3);
    channel->previewInfoBean()->setRecordingStreamType(c.asked);
    sim_->reset();
    sim_->config(R"({"records": )" + std::to_string(c.records) + "}");
    EXPECT_EQ(search(channel, nvr).size(), c.found);
    EXPECT_EQ(streamTypes(201), c.sent);
    EXPECT_EQ(channel->previewInfoBean()->recordingStreamType(), c.settled);
    EXPECT_EQ(channel->previewInfoBean()->recordingStreamTypePlaying(), c.settled);
  }
}

TEST_F(Sdk2Playback, SearchAppendsClearsTheCodeButKeeps2287) {
  // 2287 is the scrambling code the facade keeps; 9 stands for any other old code, which a search
  // that opens sets to 0.
  struct Case {
    int32_t before, after;
  } cases[] = {{2287, 2287}, {9, 0}, {0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.before);
    channel_->previewInfoBean()->setLastRecordErrorCode(c.before);
    // One entry is in the list beforehand, so a size of four below means three were appended and
    // nothing was cleared. The loop starts at 1 to skip it.
    ZQFindData::List out{std::make_shared<ZQFindData>()};
    ZQSDK::queryFindDataList(out, channel_, nvr_, at(kBase), at(kBase + 86400));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(channel_->previewInfoBean()->lastRecordErrorCode(), c.after);
    for (size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(out[i]->fileType, 1);
      EXPECT_FALSE(out[i]->fileName.empty());
      EXPECT_EQ(secondsOf(out[i]->stopTime()) - secondsOf(out[i]->startTime()), 59);
      ASSERT_TRUE(out[i]->startDate.has_value());
      // The date and the time record are converted separately and must still name the same second.
      EXPECT_EQ(static_cast<int64_t>(*out[i]->startDate), secondsOf(out[i]->startTime()));
    }
    EXPECT_EQ(secondsOf(out[2]->startTime()) - secondsOf(out[1]->startTime()), 100);
  }
}

TEST_F(Sdk2Playback, ASearchThatCannotOpenChangesNothing) {
  // An older code must outlive a search that cannot open, since the facade clears it only after it
  // has a handle.
  channel_->previewInfoBean()->setLastRecordErrorCode(9);
  sim_->config(R"({"query_result": 50002})");
  EXPECT_TRUE(search(channel_, nvr_).empty());
  EXPECT_EQ(channel_->previewInfoBean()->lastRecordErrorCode(), 9);
}

// With synchronisation on and a device zone, times go out in the device's
// clock and come back in the phone's; otherwise they pass as they are.
TEST_F(Sdk2Playback, DeviceZoneMovesSentAndReceivedTimes) {
  // With the form taken as known there is no probe, so each search leaves exactly one 201 entry to
  // look at.
  nvr_->setIsDetect(true);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Asia/Shanghai";
  // Phone-clock seconds in the device's clock, as the date utilities give them.
  const int64_t shift =
      ZQPublicUtil::getTimestampWithTimeZone(zone->deviceTimeZone, at(kBase)).value_or(kBase) -
      kBase;
  ASSERT_NE(shift, 0) << "the phone's zone must differ from the device's";
  // Times move only when both the setting and the channel's zone are there; with either missing
  // the request carries kBase itself.
  struct Case {
    bool sync, withZone;
    int64_t moved;
  } cases[] = {{true, true, shift}, {false, true, 0}, {true, false, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.sync << c.withZone);
    store_.writeRecodTimeSynFlag(c.sync);
    channel_->setPreviewDstTimeBean(c.withZone ? zone : nullptr);
    sim_->reset();
    // The recordings are laid at the moved base, where the device's clock has kBase. Converted
    // back, the first one must start at kBase in all three cases, which checks both directions of
    // the conversion.
    sim_->config(R"({"records": 3, "record_base": )" + std::to_string(kBase + c.moved) + "}");
    ZQFindData::List out;
    ZQSDK::queryFindDataList(out, channel_, nvr_, at(kBase), at(kBase + 86400));
    auto asked = sim_->entries(201);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(static_cast<int64_t>(MediaSim::num(asked[0], "begin")), kBase + c.moved);
    ASSERT_EQ(out.size(), 3u);
    // The device's first recording starts at its own clock's begin.
    EXPECT_EQ(secondsOf(out[0]->startTime()), kBase);
  }
}

TEST_F(Sdk2Playback, StartNeedsALogin) {
  // A device without a login has the user id -1, so the start returns before it opens anything and
  // no 202 request appears.
  auto device = sdk2_test::deviceAt(sim_->web, 1);
  auto channel = channelOf(*device, 1);
  start(channel, device);
  EXPECT_EQ(channel->previewInfoBean()->lastErrorCode(), 103);
  EXPECT_EQ(channel->previewInfoBean()->recordStreamHandleSDK2(), 0);
  EXPECT_TRUE(sim_->entries(202).empty());
}

TEST_F(Sdk2Playback, StartKeepsTheHandleAndPlaysFromTheTimeAsked) {
  // Set beforehand so that the reset done by the start can be seen.
  channel_->setIsSupportFishEye(true);
  // The search has to come first: without one the SDK refuses to play this channel, as
  // StartFailureKeepsTheSdkCode shows.
  search(channel_, nvr_);
  start(channel_, nvr_, kBase + 120);
  auto preview = channel_->previewInfoBean();
  const int32_t h = preview->recordStreamHandleSDK2();
  ASSERT_GT(h, 0) << preview->lastRecordErrorCode();
  EXPECT_EQ(preview->streamHandle(), h);
  EXPECT_EQ(preview->lastRecordErrorCode(), 0);
  EXPECT_EQ(nvr_->nvrFinalProtocolType(), 0);
  EXPECT_FALSE(channel_->isSupportFishEye());
  auto opens = sim_->entries(202);
  ASSERT_EQ(opens.size(), 1u);
  // The open request carries the whole range, while the position asked for, 120 seconds in,
  // arrives with the start command 9 below.
  EXPECT_EQ(MediaSim::num(opens[0], "begin"), kBase);
  EXPECT_EQ(MediaSim::num(opens[0], "end"), kBase + 4000);
  EXPECT_EQ(MediaSim::num(opens[0], "stream_type"), 2);
  auto plays = sim_->entries(204);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(MediaSim::num(plays[0], "command"), 9);
  EXPECT_EQ(MediaSim::num(plays[0], "param"), kBase + 120);
}

// The recorder plays the recording from the key frame before the to-time
// (the facade's move to it); a recording whose key frames carry the fisheye
// lens or undecryptable key material brings the player's run message (a
// plain one none: the SDK never reports 2286 itself).
TEST_F(Sdk2Playback, RecordingPlaysFromTheToTimesKeyFrameWithItsRunMessage) {
  testsupport::PlaybackRecording rec("h264", 20);
  ASSERT_FALSE(rec.path().empty());
  struct Case {
    const char *what;
    int message;
    bool pictures;
  } cases[] = {{"plain", 0, true}, {"fisheye", 2285, true}, {"scrambled", 2287, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The file's first picture is placed at kBase, so the position kBase + 11 lies 11 seconds into
    // it. The plain case leaves the message setting out.
    sim_->config(R"({"vod_media": {"file": ")" + rec.path() + R"(", "base": )" +
                 std::to_string(kBase) +
                 (c.message ? R"(, "message": )" + std::to_string(c.message) : "") + "}}");
    {
      // Both lists are emptied before the new playback starts, so that pictures of the round
      // before cannot satisfy the wait below.
      std::lock_guard<std::mutex> g(sdk2Seen.lock);
      sdk2Seen.indices.clear();
      sdk2Seen.messages.clear();
    }
    search(channel_, nvr_);
    ZQSDK::startPlayBack(channel_, nvr_, at(kBase), at(kBase + 4000), at(kBase + 11), onSdk2Picture,
                         onData, onData, onSource, onSdk2Msg, onData);
    ASSERT_GT(channel_->previewInfoBean()->recordStreamHandleSDK2(), 0);
    // Ten pictures, or the message of a stream that shows none.
    for (int i = 0; i < 200 && sdk2Seen.count(c.pictures) < (c.pictures ? 10u : 1u); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Copied under the lock, because the playback is still running and its callbacks may append
    // while the checks read.
    std::vector<int> indices, messages;
    {
      std::lock_guard<std::mutex> g(sdk2Seen.lock);
      indices = sdk2Seen.indices;
      messages = sdk2Seen.messages;
    }
    if (c.pictures) {
      ASSERT_GE(indices.size(), 10u);
      // 11 s in: the key frame of 10 s, then picture after picture.
      EXPECT_EQ(indices[0], 10 * testsupport::kRecordingRate);
      // Each index must be one above the last, so a skipped or repeated picture fails the test.
      for (size_t i = 1; i < 10; ++i) EXPECT_EQ(indices[i], indices[i - 1] + 1) << i;
    }
    // Each picture that cannot be decrypted is reported; a fisheye once.
    if (c.message) {
      ASSERT_FALSE(messages.empty());
      // How many messages arrive is left open, but all of them must carry the code of the case.
      EXPECT_EQ(messages, std::vector<int>(messages.size(), c.message));
    } else {
      EXPECT_TRUE(messages.empty());
    }
    // The next round starts on the same channel and would replace the stored handle, so this
    // session has to end here.
    EXPECT_TRUE(ZQSDK::stopPlayBack(channel_));
  }
}

TEST_F(Sdk2Playback, StartFailureKeepsTheSdkCode) {
  // No search of this channel yet: the SDK has nothing to play (253).
  start(channel_, nvr_);
  // The SDK's code is not 0, so it is kept and the facade's own 151 is not used.
  EXPECT_EQ(channel_->previewInfoBean()->lastRecordErrorCode(), 253);
  EXPECT_EQ(channel_->previewInfoBean()->recordStreamHandleSDK2(), 0);
}

TEST_F(Sdk2Playback, DemoRecordersFourthChannelPlaysOneStreamLower) {
  // On the demo recorder's channel 4, type 3 is lowered to 2 and sent as 1, and type 2 is lowered
  // to 1 and sent as 0. Type 1 is not lowered and is sent as 0 too. Another channel or an ordinary
  // recorder sends type 3 as 2.
  struct Case {
    bool demo;
    int32_t index, type;
    int sent;  // 0-based on the wire
  } cases[] = {
      {true, 4, 3, 1}, {true, 4, 2, 0}, {true, 4, 1, 0}, {true, 3, 3, 2}, {false, 4, 3, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.demo << c.index << c.type);
    auto nvr = loggedIn(sim_->web, 1);
    nvr->localDeviceInfo()->isDemo = c.demo;
    nvr->setIsDetect(true);
    auto channel = channelOf(*nvr, c.index);
    // Searched before the type is set, because a search writes the type it settled on into the
    // preview and could replace the one under test.
    search(channel, nvr);
    channel->previewInfoBean()->setRecordingStreamType(c.type);
    sim_->reset();
    start(channel, nvr);
    auto opens = sim_->entries(202);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(MediaSim::num(opens[0], "stream_type"), c.sent);
    // This flag follows the demo mark alone, whatever the channel's index.
    EXPECT_EQ(channel->channelDetailInfo()->isHasDemoPlayingRecord(), c.demo);
    EXPECT_TRUE(ZQSDK::stopPlayBack(channel));
  }
}

// Every control hands the SDK buffers of the size it reads or writes
// (AddressSanitizer watches); the commands reach the recorder as asked.
TEST_F(Sdk2Playback, ControlsReachTheRecorder) {
  search(channel_, nvr_);
  start(channel_, nvr_);
  const int32_t h = channel_->previewInfoBean()->recordStreamHandleSDK2();
  ASSERT_GT(h, 0);
  // The newest playback command with its parameter. With no command yet it gives a pair of -1,
  // which matches nothing expected below.
  auto last = [&] {
    auto cmds = sim_->entries(204);
    return cmds.empty() ? std::pair<double, double>{-1, -1}
                        : std::pair<double, double>{MediaSim::num(cmds.back(), "command"),
                                                    MediaSim::num(cmds.back(), "param")};
  };
  // The parameter the recorder sees with a command that carries no time, such as pause, resume or
  // a speed.
  const double none = 0xFFFFFFFFu;
  EXPECT_TRUE(ZQSDK::playbackControl_Pause(h));
  EXPECT_EQ(last(), std::make_pair(100.0, none));
  EXPECT_TRUE(ZQSDK::playbackControl_Resume(channel_));
  EXPECT_EQ(last(), std::make_pair(101.0, none));
  EXPECT_TRUE(ZQSDK::playbackControl_SetProgressWithChannelInfo(channel_, at(kBase + 300)));
  EXPECT_EQ(last(), std::make_pair(104.0, double(kBase + 300)));
  // The speed value arrives as the wire command itself: 105 here, and 7 in the steps below.
  EXPECT_TRUE(ZQSDK::playbackControl_SetSpeed(channel_, 105));
  EXPECT_EQ(last(), std::make_pair(105.0, none));
  EXPECT_TRUE(ZQSDK::playbackControl_PlaySingleFrame(h, at(kBase + 500)));
  EXPECT_EQ(last(), std::make_pair(102.0, double(kBase + 500)));
  // One frame at a time stops the clock: the time read is the frame's.
  bool read = false;
  tagVEXTALTime now =
      ZQSDK::playbackControl_GetProgessWithChannelInfo(channel_, [&](bool ok) { read = ok; });
  EXPECT_TRUE(read);
  EXPECT_EQ(secondsOf(now), kBase + 500);
  EXPECT_TRUE(ZQSDK::playbackControl_GetSpeed(h, 0, 0));
  EXPECT_TRUE(ZQSDK::playbackControl_Start(h));
  EXPECT_EQ(last().first, 9.0);
  // Timed single frames exist on no path.
  EXPECT_FALSE(ZQSDK::playbackControl_PlaySingleFrame(h, int64_t{4}));

  const tagVEXTALTime seek = at(kBase + 700);
  // `command` is the SDK's number and `sent` the recorder's: start 0 becomes 9, pause 1 becomes
  // 100, resume 2 becomes 101 and seek 4 becomes 104. The reads 3 and 5 succeed without a request
  // to the recorder.
  struct Step {
    uint32_t command;
    bool ok;
    double sent;  // -1: nothing sent
  } steps[] = {{0, true, 9},  {1, true, 100}, {2, true, 101}, {3, true, -1},  {4, true, 104},
               {5, true, -1}, {6, true, 7},   {7, false, -1}, {8, false, -1}, {102, false, -1}};
  for (const auto &s : steps) {
    SCOPED_TRACE(s.command);
    // Counted before the call, since last() would otherwise show an older command when nothing new
    // is sent.
    const size_t before = sim_->entries(204).size();
    // All arguments are filled in for every command, so a step also shows that those its command
    // does not use do no harm.
    int32_t r = ZQSDK::playbackControl(h, s.command, 0, 7, &seek);
    EXPECT_EQ(r == 0, s.ok) << r;
    if (s.sent < 0) {
      EXPECT_EQ(sim_->entries(204).size(), before);
    } else {
      EXPECT_EQ(last().first, s.sent);
    }
  }
}

TEST_F(Sdk2Playback, SpeedChangesNeverOverwrite2287) {
  search(channel_, nvr_);
  start(channel_, nvr_);
  const int32_t playing = channel_->previewInfoBean()->recordStreamHandleSDK2();
  ASSERT_GT(playing, 0);
  struct Case {
    bool live;
    int32_t before, after;  // -1: the SDK's code
  } cases[] = {{true, 2287, 2287}, {true, 9, 0}, {false, 2287, 2287}, {false, 0, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.live << " " << c.before);
    auto preview = channel_->previewInfoBean();
    // 12345 belongs to no open session, so the SDK refuses the speed change.
    preview->setRecordStreamHandleSDK2(c.live ? playing : 12345);
    preview->setLastRecordErrorCode(c.before);
    EXPECT_EQ(ZQSDK::playbackControl_SetSpeed(channel_, 103), c.live);
    // The SDK's code is compared with its own last error, which works because no other SDK call
    // has come in between.
    if (c.after == -1)
      EXPECT_EQ(preview->lastRecordErrorCode(), VEXTAL_GetLastError());
    else
      EXPECT_EQ(preview->lastRecordErrorCode(), c.after);
  }
  // The real handle goes back so that TearDown can stop the playback.
  channel_->previewInfoBean()->setRecordStreamHandleSDK2(playing);
}

TEST_F(Sdk2Playback, FailedControlsAnswerNoAndKeepTheCode) {
  auto preview = channel_->previewInfoBean();
  preview->setRecordStreamHandleSDK2(12345);
  EXPECT_FALSE(ZQSDK::playbackControl_Resume(channel_));
  EXPECT_NE(preview->lastRecordErrorCode(), 0);
  // The starting values are the opposite of what is expected, so the checks pass only if the block
  // really ran.
  bool called = false, read = true;
  tagVEXTALTime t = ZQSDK::playbackControl_GetProgessWithChannelInfo(channel_, [&](bool ok) {
    called = true;
    read = ok;
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(read);
  EXPECT_TRUE(ZQPublicUtil::isEmptyTimeStruct(t));
  EXPECT_FALSE(ZQSDK::playbackControl_SetProgressWithChannelInfo(channel_, at(kBase)));
  // This control answers with an error code and not a bool, so failure is anything but 0.
  EXPECT_NE(ZQSDK::playbackControl(12345, 1, 0, 0, nullptr), 0);
  // Cleared because TearDown would otherwise try to stop the made-up handle.
  preview->setRecordStreamHandleSDK2(0);
}

TEST_F(Sdk2Playback, AFailedStopStillLeavesNoHandle) {
  search(channel_, nvr_);
  start(channel_, nvr_);
  auto preview = channel_->previewInfoBean();
  ASSERT_GT(preview->recordStreamHandleSDK2(), 0);
  // Makes the recorder refuse the close, so the stop reaches it and fails there.
  sim_->config(R"({"close_result": 50002})");
  EXPECT_FALSE(ZQSDK::stopPlayBack(channel_));
  EXPECT_EQ(preview->recordStreamHandleSDK2(), 0);
  EXPECT_NE(preview->lastRecordErrorCode(), 0);

  sim_->config(R"({"close_result": 0})");
  // The same channel can be started again after a failed stop, as no old handle is left in the
  // preview.
  start(channel_, nvr_);
  ASSERT_GT(preview->recordStreamHandleSDK2(), 0);
  // Set beforehand so that the reset done by the stop can be seen.
  channel_->setIsNotFishEyeStream(true);
  EXPECT_TRUE(ZQSDK::stopPlayBack(channel_));
  EXPECT_EQ(preview->recordStreamHandleSDK2(), 0);
  EXPECT_FALSE(channel_->isNotFishEyeStream());
}

// A SOAP camera has neither search nor playback on this path (8): the
// search form stays unknown, the start keeps the code.
TEST_F(Sdk2Playback, SoapDeviceRefusesWith8) {
  vextal::soap::testing::SoapCam cam;
  ASSERT_TRUE(cam.start());
  auto device = loggedIn(cam.port(), 1);
  auto channel = channelOf(*device, 1);
  // The 4 must outlive the failed search, and the failed start then replaces it with 8. As 8 is
  // not the refusal 34, the search leaves the form undecided.
  channel->previewInfoBean()->setLastRecordErrorCode(4);
  EXPECT_TRUE(search(channel, device).empty());
  EXPECT_FALSE(device->isDetect());
  EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), 4);
  start(channel, device);
  EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), 8);
}

}  // namespace

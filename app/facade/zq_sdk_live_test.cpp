// The "SDK2" facade's live streams over the real VexTal SDK against
// tools/vmp_sim.py (with its stream and operations modules); the
// decoding-memory budget is the real one, on a machine posing as 2 GB (a
// 983 MB ceiling).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk_live.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "vextal/base/sdk_client.h"
#include "vextal/core/vmp_sim_ops_test_support.h"
#include "vextal/soap/soap_cam_test_support.h"

namespace {

using vextal::testing::VmpOpsSim;

// The initializer registers the environment before main runs, and gtest then owns the object, so
// nothing here deletes it. The pointer exists only so that the registration has something to
// initialize.
const auto *const kStopRtsp =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

// Atomic because the picture callback writes these while the test's own thread polls them.
std::atomic<int> g_pictures{0};
std::atomic<int32_t> g_pictureHandle{0};
void onPicture(int32_t handle, void *data, void *, int32_t) {
  // Pictures of width 0 are not counted. The handle is stored before the counter goes up, so a
  // test that sees a count above 0 also finds the handle of a counted picture.
  if (static_cast<tagVEXTALPictureData *>(data)->ulWidth == 0) return;
  g_pictureHandle = handle;
  ++g_pictures;
}
void onData(int32_t, void *, void *, int32_t) {}
void onSource(int32_t, const uint8_t *, uint32_t, uint32_t, uint32_t, void *) {}
void onMsg(int32_t, VEXTAL_PLAYER_RUN_INFO_S *, void *) {}

// The recorder's VMP requests of one code, oldest first (the stream
// module's own entries, which carry no port, are passed over).
std::vector<vextal::testing::SimRequest> requests(VmpOpsSim &sim, int code) {
  std::string reply;
  // The HTTP status is not looked at: a reply that is not JSON parses to null, the loop runs zero
  // times and the result is empty, as when no request matches.
  vextal::SDK_CLOUD_HttpGet(sim.base() + "/__sim/log", nullptr, 0, 5, &reply);
  std::vector<vextal::testing::SimRequest> out;
  cJSON *doc = cJSON_Parse(reply.c_str());
  const cJSON *e = nullptr;
  cJSON_ArrayForEach(e, doc) {
    const cJSON *port = cJSON_GetObjectItem(e, "port");
    const cJSON *c = cJSON_GetObjectItem(e, "code");
    if (!cJSON_IsString(port) || !cJSON_IsNumber(c) || c->valueint != code) continue;
    vextal::testing::SimRequest r;
    r.port = port->valuestring;
    r.code = c->valueint;
    const cJSON *item = nullptr;
    cJSON_ArrayForEach(item, cJSON_GetObjectItem(e, "values")) {
      r.values.emplace_back(cJSON_GetArrayItem(item, 0)->valueint,
                            cJSON_GetArrayItem(item, 1)->valuestring);
    }
    out.push_back(r);
  }
  // The tree goes only after the loop, because the `valuestring` pointers read above point into
  // it.
  cJSON_Delete(doc);
  return out;
}

// The stream types of the live starts the recorder was asked for.
std::vector<int> startedStreams(VmpOpsSim &sim) {
  std::vector<int> out;
  // Code 100 is a live start. Field 503 is hex text whose first two digits hold the stream type,
  // so a text starting "02" gives 2.
  for (const auto &r : requests(sim, 100))
    out.push_back(std::stoi(r.ie(503).substr(0, 2), nullptr, 16));
  return out;
}

// One simulator serves the whole suite, while the storage, the logins, the device and the channel
// are made anew for each test. Tests set the simulator up, call the facade, then compare the
// preview record, the budget and the simulator's request log.
class SdkLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim_ = new VmpOpsSim; }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    // The SDK client outlives a single test, so only the first test to run starts it.
    if (vextal::SDK_Client() == nullptr) {
      ASSERT_EQ(ZQSDK::init(), 0);
    }
    ZQPublicUtil::useStorage(&store_);
    store_.networkStatus = 1;
    sim_->reset();
    ZQAppStorage::setPhysicalMemoryMB(2048);
    device_ = recorder();
    channel_ = channel(1, 3);
  }
  void TearDown() override {
    for (int32_t id : users_) VEXTAL_Logout(id);
    ZQAppStorage::setPhysicalMemoryMB(0);
    // `store_` dies with the fixture, so the global pointer to it must be taken back here.
    ZQPublicUtil::useStorage(nullptr);
  }

  // Logs in through the simulator helper instead of the facade's login, then fills in the record
  // by hand. The ID goes into `users_` so that TearDown logs it out even if a test changes the
  // record's user ID. The check is an EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::shared_ptr<ZQDeviceInfoBean> recorder(int32_t dvrType = 1, bool demo = false) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_->web;
    l->deviceName = "vmp";
    l->DVRType = dvrType;
    l->isDemo = demo;
    d->setLocalDeviceInfo(l);
    int32_t id = sim_->login();
    EXPECT_GT(id, 0);
    users_.push_back(id);
    d->setUserId(id);
    d->setSdkType("SDK2");
    return d;
  }
  std::shared_ptr<ZQChannelInfoBean> channel(int32_t index, int32_t liveType) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->channelDetailInfo()->setChannelIndex(index);
    c->channelDetailInfo()->setChannelName("chl" + std::to_string(index));
    c->channelDetailInfo()->setStatusCode(1);
    c->previewInfoBean()->setLiveStreamType(liveType);
    // H.265 on every stream: main 425 MB, sub 125, third 69.
    c->channelDetailInfo()->setEncodeFormatInfoArray(
        {{1, 1, 3840, 2160}, {2, 1, 1920, 1080}, {3, 1, 1280, 720}});
    return c;
  }
  // The budget's total, and the reservation each stream's format holds.
  int32_t reserved() {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    return store_.usedMemoryForH265Stream;
  }
  // Raises the total without marking a format, as if other channels held the memory. No stop gives
  // this amount back.
  void setReserved(int32_t mb) {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    store_.usedMemoryForH265Stream = mb;
  }
  // In the order `channel` lists the formats: main, sub, third. So {425, 0, 0} means that only the
  // main stream holds memory.
  static std::vector<int64_t> marks(const std::shared_ptr<ZQChannelInfoBean> &c) {
    std::vector<int64_t> out;
    for (const auto &f : c->channelDetailInfo()->encodeFormatInfoArray())
      out.push_back(f.hasUesdMemmory);
    return out;
  }
  // The start returns nothing, so tests read its outcome from the channel's preview record. Of the
  // receivers, only `onPicture` keeps what it gets.
  void start(const std::shared_ptr<ZQChannelInfoBean> &c,
             const std::shared_ptr<ZQDeviceInfoBean> &d) {
    ZQSDK::startLiveWithChannlInfo(c, d, onPicture, onData, onData, onSource, onMsg, onData);
  }

  inline static VmpOpsSim *sim_ = nullptr;
  // Must stay declared before `store_`, whose constructor uses `scratch_.defaults`; members are
  // built in declaration order and destroyed in reverse.
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::vector<int32_t> users_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

// A third-stream request whose first two opens fail plays the main stream,
// each type reserved first and given back when it failed.
TEST_F(SdkLive, FallsBackThreeTwoOneUnderTheBudget) {
  sim_->config(R"({"refuse_streams": [3, 2]})");
  start(channel_, device_);
  auto p = channel_->previewInfoBean();
  ASSERT_GT(p->streamHandle(), 0) << p->lastErrorCode();
  EXPECT_EQ(p->liveStreamTypePlaying(), 1);
  EXPECT_EQ(p->lastErrorCode(), 0);
  EXPECT_EQ(p->liveCurrentPercentage(), 41);
  EXPECT_EQ(startedStreams(*sim_), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(marks(channel_), (std::vector<int64_t>{425, 0, 0}));
  // Had the refused types kept their share, this would be 69 + 125 + 425 = 619.
  EXPECT_EQ(reserved(), 425);

  ZQSDK::stopLive(channel_, device_);
  EXPECT_EQ(p->streamHandle(), -1);
  EXPECT_EQ(p->liveStreamTypePlaying(), 0);
  EXPECT_EQ(reserved(), 0);
  EXPECT_EQ(marks(channel_), (std::vector<int64_t>{0, 0, 0}));
  // Three starts but one stop: the refused opens left no stream to end.
  EXPECT_EQ(requests(*sim_, 102).size(), 1u);
}

// A type the budget refuses is never asked of the device, and its 7 stays
// through the error mapping: with 673 MB reserved under the 983 MB ceiling
// the third stream's 69 MB fit, the sub stream's 125 reach it.
TEST_F(SdkLive, BudgetRefusalSendsNothingAndKeepsSeven) {
  // In the first case the device refuses type 3 and the budget then refuses type 2; in the second
  // the budget refuses type 2 at once. Neither goes on to ask for type 1 after the budget's
  // refusal.
  struct Case {
    int32_t liveType;
    const char *refuseStreams;
    std::vector<int> sent;
  } cases[] = {{3, "[3]", {3}}, {2, "[]", {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.liveType);
    // The log and the reserved total are set afresh for each case, otherwise the second would also
    // see the first one's start.
    sim_->reset();
    sim_->config(std::string("{\"refuse_streams\": ") + c.refuseStreams + "}");
    setReserved(673);
    auto ch = channel(1, c.liveType);
    start(ch, device_);
    EXPECT_EQ(ch->previewInfoBean()->streamHandle(), -1);
    EXPECT_EQ(ch->previewInfoBean()->lastErrorCode(), 7);
    EXPECT_EQ(startedStreams(*sim_), c.sent);
    EXPECT_EQ(reserved(), 673);
    EXPECT_EQ(marks(ch), (std::vector<int64_t>{0, 0, 0}));
  }
}

TEST_F(SdkLive, NotLoggedInIs103WithoutARequest) {
  device_->setUserId(-1);
  start(channel_, device_);
  EXPECT_EQ(channel_->previewInfoBean()->lastErrorCode(), 103);
  EXPECT_EQ(channel_->previewInfoBean()->loadingTimeOutCnt(), -1296);
  EXPECT_TRUE(startedStreams(*sim_).empty());
  EXPECT_EQ(reserved(), 0);
}

TEST_F(SdkLive, ErrorCodesShownOnThePane) {
  // 102 turns into 151 only on an offline channel, while 8 stays 8 there. A 7 already on the
  // record survives a later 55, and code 0 does not clear an earlier 3. 104 is dropped for a demo
  // device and kept for others.
  struct Case {
    int32_t before, code;
    bool online, demo;
    int32_t after;
  } cases[] = {{0, 102, false, false, 151}, {0, 102, true, false, 102}, {7, 55, true, false, 7},
               {3, 0, true, false, 3},      {0, 104, true, true, 0},    {0, 104, true, false, 104},
               {0, 8, false, false, 8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + "/" + std::to_string(c.code));
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->isDemo = c.demo;
    d->setLocalDeviceInfo(l);
    auto ch = channel(1, 1);
    ch->channelDetailInfo()->setStatusCode(c.online ? 1 : 0);
    ch->previewInfoBean()->setLastErrorCode(c.before);
    ZQSDK::liveErrorCodeToCellLiveWithDevceInfo(d, ch, c.code);
    EXPECT_EQ(ch->previewInfoBean()->lastErrorCode(), c.after);
  }
}

// The demo device's fifth channel has one stream fewer than asked.
TEST_F(SdkLive, DemoChannelFourSendsOneStreamLower) {
  struct Case {
    bool demo;
    int32_t index, liveType, sent;
  } cases[] = {
      {true, 4, 3, 2}, {true, 4, 2, 1}, {true, 4, 1, 1}, {true, 3, 3, 3}, {false, 4, 3, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.liveType));
    sim_->reset();
    auto d = recorder(1, c.demo);
    auto ch = channel(c.index, c.liveType);
    int32_t h = ZQSDK::playUrlWithDeviceInfo(d, ch, c.liveType, -1, onMsg);
    ASSERT_GT(h, 0);
    // Exactly one start is logged, so the lower type was the first one asked for and not a
    // fallback after a refusal. Type 1 stays 1, as there is nothing below it.
    EXPECT_EQ(startedStreams(*sim_), std::vector<int>{c.sent});
    // The handle was only returned, so the test has to stop the stream itself.
    VEXTAL_StopRealPlay(h);
  }
}

// A camera is played as its channel 0, and its record says so after.
TEST_F(SdkLive, CameraChannelIndexIsForcedToZero) {
  auto cam = recorder(0);
  // A direct SDK play of channel 0 shows how that channel looks in field 5 of the request, so the
  // test need not know the encoding.
  tagVEXTALRealPlayInfo direct{};
  direct.lChannel = 0;
  direct.lStreamIndex = 1;
  direct.lLinkMode = 1;
  direct.lDecodeWaitMs = 300;
  direct.lPacketSlots = 500;
  int32_t h = VEXTAL_RealPlay(cam->userId(), &direct, nullptr, nullptr, 0);
  ASSERT_GT(h, 0);
  VEXTAL_StopRealPlay(h);
  const std::string channelZero = requests(*sim_, 100).at(0).ie(5);

  auto ch = channel(2, 1);
  start(ch, cam);
  EXPECT_EQ(ch->channelDetailInfo()->channelIndex(), 0);
  ASSERT_GT(ch->previewInfoBean()->streamHandle(), 0);
  // The log was not reset in between: entry 0 is the direct play, entry 1 the facade's start,
  // which was asked for index 2.
  EXPECT_EQ(requests(*sim_, 100).at(1).ie(5), channelZero);
  ZQSDK::stopLive(ch, cam);
}

TEST_F(SdkLive, ScrambledLiveIsMarked) {
  sim_->config(R"({"scramble": 1})");
  start(channel_, device_);
  EXPECT_EQ(channel_->previewInfoBean()->isSupportScrambling(), 1);
  ZQSDK::stopLive(channel_, device_);
  sim_->config(R"({"scramble": null})");
  // A new channel record, so no mark from the scrambled start can carry over.
  auto plain = channel(1, 1);
  start(plain, device_);
  EXPECT_EQ(plain->previewInfoBean()->isSupportScrambling(), 0);
  ZQSDK::stopLive(plain, device_);
}

TEST_F(SdkLive, DecodedPicturesReachTheCallersCallback) {
  sim_->config(R"({"media": {"kind": "h264", "audio": "pcmu", "seconds": 2, "pt": 96},
                   "payloads": [[2, 96], [1, 0]]})");
  // The counter is global and other tests' streams feed it too, so it is cleared before the start.
  g_pictures = 0;
  auto ch = channel(1, 1);
  start(ch, device_);
  // Copied now because `stopLive` sets the record's handle to -1, and the last check still needs
  // the number.
  const int32_t h = ch->previewInfoBean()->streamHandle();
  ASSERT_GT(h, 0);
  // Waits up to 1500 × 20 ms = 30 s, but ends with the first picture.
  for (int i = 0; i < 1500 && g_pictures.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(g_pictures.load(), 0);
  EXPECT_EQ(g_pictureHandle.load(), h);
  EXPECT_FALSE(ZQSDK::queryStreamDiagnosisWithDevice(h).empty());
  ZQSDK::stopLive(ch, device_);
  EXPECT_EQ(ZQSDK::queryStreamDiagnosisWithDevice(h), "");
}

TEST_F(SdkLive, StatisticsTexts) {
  // Units step by 1024: 51200 / 1024 = 50.0 Kbps and 2097152 / 1048576 = 2.00 Mbps, while 200 Kbps
  // is shown without a decimal. Loss is lost / expected, 25 / 1000 = 2.5%; with 0 expected it is
  // left out, which also avoids a division by zero.
  struct Case {
    uint32_t bits, expected, lost;
    const char *text;
  } cases[] = {{51200, 1000, 25, "50.0Kbps 2.5%"},
               {2097152, 1000, 0, "2.00Mbps"},
               {204800, 10, 0, "200Kbps"},
               {0, 0, 0, "0.0Kbps"},
               {51200, 0, 7, "50.0Kbps"}};
  for (const Case &c : cases)
    EXPECT_EQ(ZQSDK::streamDiagnosisText(c.bits, c.expected, c.lost), c.text);
}

TEST_F(SdkLive, ForceIFrameAsksThePlayingStream) {
  auto ch = channel(1, 2);
  start(ch, device_);
  ASSERT_EQ(ch->previewInfoBean()->liveStreamTypePlaying(), 2);
  EXPECT_TRUE(ZQSDK::forceIFrame(ch, device_));
  auto reqs = requests(*sim_, 1715);
  ASSERT_EQ(reqs.size(), 1u);
  // The playing type 2 as a 32-bit little-endian number in hex.
  EXPECT_EQ(reqs[0].ie(503).substr(0, 8), "02000000");
  ZQSDK::stopLive(ch, device_);
  // An ID the SDK has no login for. The real one is still in `users_`, so TearDown logs it out.
  device_->setUserId(987654);
  EXPECT_FALSE(ZQSDK::forceIFrame(ch, device_));
}

// The switch opens the playing type over the cloud-login callback's user;
// the old stream runs on until the caller stops it.
TEST_F(SdkLive, HandleSwitchOpensOverTheCallbackUser) {
  auto ch = channel(1, 2);
  start(ch, device_);
  auto p = ch->previewInfoBean();
  const int32_t old = p->streamHandle();
  ASSERT_GT(old, 0);

  EXPECT_FALSE(ZQSDK::startSwitchLive(ch, device_, onPicture, onData, onData, onSource, onMsg,
                                      onData));  // no callback login yet
  EXPECT_EQ(p->copyStreamHandle1(), -1);

  int32_t second = sim_->login();
  ASSERT_GT(second, 0);
  // Listed here so that the login also ends if an ASSERT leaves the test early. After a full run
  // TearDown logs it out a second time and ignores the result.
  users_.push_back(second);
  ZQSdk2LoginCBInfo cb;
  cb.lpUserID = second;
  device_->setPstLoginCBInfoSDK2(cb);
  ASSERT_TRUE(
      ZQSDK::startSwitchLive(ch, device_, onPicture, onData, onData, onSource, onMsg, onData));
  const int32_t fresh = p->copyStreamHandle1();
  EXPECT_GT(fresh, 0);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(p->switchLiveStreamType(), 2);
  // Until `stopSwitchLive` both streams run, the old one in `streamHandle` and the new one in
  // `copyStreamHandle1`.
  EXPECT_EQ(p->streamHandle(), old);
  EXPECT_EQ(startedStreams(*sim_).back(), 2);

  // The old handle is passed explicitly; the check below gets 0 from the SDK because this call has
  // already stopped that stream.
  ZQSDK::stopSwitchLive(ch, device_, old);
  EXPECT_EQ(p->switchLiveStreamType(), 0);
  EXPECT_EQ(VEXTAL_StopRealPlay(old), 0);  // already stopped
  // The new stream belongs to the callback's login: its logout ends it.
  const size_t stops = requests(*sim_, 102).size();
  VEXTAL_Logout(second);
  EXPECT_EQ(requests(*sim_, 102).size(), stops + 1);
  EXPECT_EQ(VEXTAL_StopRealPlay(fresh), 0);
}

TEST_F(SdkLive, Mp4EntryPointsDoNothing) {
  // No stream has been started on this channel, so the answer does not depend on one.
  EXPECT_TRUE(ZQSDK::writeMp4WithchannelInfo(channel_));
  EXPECT_TRUE(ZQSDK::closeMp4WithchannelInfo(channel_));
}

}  // namespace

// The user-defined stream over fake facades on both paths.
#include "app/live/zq_live_stream_define.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/foundation/zq_local_device_info_bean.h"
#include "platform/foundation/clock.h"

namespace {

using Define = ZQLiveStreamDefine;

// Fills up to three resolutions for the third stream. The middle one has a width of 0, so the
// tests expect three entries to give two texts, "1280*720" and "640*360".
tagTALVEXVideoCapInfo sdk3Caps(uint32_t streams, uint32_t thirdResolutions) {
  tagTALVEXVideoCapInfo cap{};
  cap.udwStreamCapabilityNum = streams;
  for (uint32_t i = 0; i < streams; ++i) cap.astStreamCapabilityList[i].udwstreamID = i;
  // Index 2 is filled whatever `streams` says; with two streams the entry lies beyond the stated
  // count and its ID stays 0.
  auto &third = cap.astStreamCapabilityList[2];
  third.udwResolutionNum = thirdResolutions;
  const uint32_t sizes[][3] = {{1280, 720, 4096}, {0, 480, 9}, {640, 360, 2048}};
  for (uint32_t r = 0; r < thirdResolutions && r < 3; ++r)
    third.astResolutionCapabilityList[r] = {sizes[r][0], sizes[r][1], 64, sizes[r][2], 1024};
  return cap;
}

// Only the third stream gets encode values. The others stay zero apart from their IDs, which lets
// the write test see that stream 0 goes out as it was read.
tagTALVEXVideoStreamInfoList sdk3Streams() {
  tagTALVEXVideoStreamInfoList l{};
  l.udwNum = 3;
  for (uint32_t i = 0; i < 3; ++i) l.astVideoStreamInfoList[i].udwStreamID = i;
  auto &e = l.astVideoStreamInfoList[2].stVideoEncodeInfo;
  e.udwWidth = 704;
  e.udwHeight = 576;
  e.udwBitrate = 1536;
  e.udwFrameRate = 20;
  return l;
}

// The initialisers go by position, so they must follow the record's field order. The third entry
// starts with 3 although it sits at index 2: position and that first value do not agree for it.
tagVEXTALVideoCfg sdk2Cfg(int32_t vinRate, int32_t thirdRate) {
  tagVEXTALVideoCfg c{};
  c.iVinFrameRate = vinRate;
  c.iStreamCnt = 3;
  c.astStreamInfo[0] = {0, 1, 0, 0, 0, 0, 25, 4096, 50, 1920, 1080, 0, 0, 0};
  c.astStreamInfo[1] = {1, 1, 0, 0, 0, 0, 25, 512, 50, 640, 360, 0, 0, 0};
  c.astStreamInfo[2] = {3, 1, 0, 0, 0, 0, thirdRate, 1024, 50, 1280, 720, 0, 0, 0};
  return c;
}

// The wanted entry has ID 2 but is second in its list. Its last resolution lies past ResolutionNum
// and has a MaxBitRate of 1, so counting it would show up as a limit of 1 where the test expects
// 2048.
nlohmann::json zezeResolutions() {
  return nlohmann::json::parse(R"({"Data": {"StreamCapabilityNum": 3, "StreamCapabilityList": [
      {"ID": 0, "ResolutionNum": 1, "ResolutionCapabilityList": [{"Width": 1, "Height": 1}]},
      {"ID": 2, "ResolutionNum": 3, "ResolutionCapabilityList": [
          {"Width": 1280, "Height": 720, "MaxBitRate": 4096},
          {"Width": 800},
          {"Width": 640, "Height": 360, "MaxBitRate": 2048},
          {"Width": 320, "Height": 180, "MaxBitRate": 1}]}]}})");
}

// The calls made by services() capture `this`: a Fakes must outlive the Define built on it, and a
// field changed later, such as `setOk` between two writes, counts from the next call on.
struct Fakes {
  bool capOk = true, cfgOk = true, setOk = true, readBackOk = true;
  tagTALVEXVideoCapInfo cap = sdk3Caps(3, 3);
  tagTALVEXVideoStreamInfoList streams = sdk3Streams();
  tagTALVEXVideoModeInfo mode{1920, 1080, 30};
  uint32_t total = 400000;
  tagVEXTALVideoCfg cfg = sdk2Cfg(25, 20);
  // Stays all zero unless `applyRejected` copies the write into it, so by default a read-back
  // finds nothing of what was written.
  tagVEXTALVideoCfg applied{};  // what the device holds after a write
  bool applyRejected = false;
  nlohmann::json zeze = zezeResolutions();
  int64_t zezeCode = 0;
  tagTALVEXVideoStreamInfoList written3{};
  tagVEXTALVideoCfg written2{};
  // Atomic because the rejected-write test writes from a second thread while the test thread looks
  // on.
  std::atomic<int> cfgReads{0};
  std::atomic<bool> wrote{false};

  Define::Services services() {
    Define::Services s;
    // The record is filled even when the answer is false, so a failed read can only be told by the
    // returned value. The other reading fakes do the same.
    s.getStreamCapSDK3 = [this](const auto &, int32_t, tagTALVEXVideoCapInfo *c) {
      *c = cap;
      return capOk;
    };
    s.getStreamCfgSDK3 = [this](const auto &, int32_t, tagTALVEXVideoStreamInfoList *l,
                                tagTALVEXVideoModeInfo *m) {
      *l = streams;
      *m = mode;
      return cfgOk;
    };
    s.setStreamCfgSDK3 = [this](const auto &, int32_t, tagTALVEXVideoStreamInfoList *l) {
      written3 = *l;
      return setOk;
    };
    s.getStreamCap = [this](const auto &, int32_t, uint32_t *t) {
      *t = total;
      return capOk;
    };
    s.getStreamCfg = [this](const auto &, int32_t, tagVEXTALVideoCfg *c) {
      // Counted before the choice: the first call makes it 1 and gets `cfg`, each later one gets
      // `applied`. One Fakes therefore serves a single initial read.
      ++cfgReads;
      *c = cfgReads > 1 ? applied : cfg;
      return cfgReads > 1 ? readBackOk : cfgOk;
    };
    s.setStreamCfg = [this](const auto &, int32_t, const tagVEXTALVideoCfg *c) {
      written2 = *c;
      if (applyRejected) applied = *c;
      // Set after the plain fields, so a thread that sees it true also sees the written
      // configuration whole.
      wrote = true;
      return setOk;
    };
    s.getThirdAutoStreamCapabilities = [this](const auto &, int32_t, auto handler) {
      // The handler runs before the call returns, and the reply is passed intact even with a
      // failing code. In the row with 60031 the code alone must make the list unusable.
      handler(zezeCode, zeze);
    };
    s.waitSeconds = Define::Services::facades().waitSeconds;
    return s;
  }
};

class StreamDefine : public ::testing::Test {
 protected:
  void SetUp() override {
    device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    channel = std::make_shared<ZQChannelInfoBean>();
    channel->channelDetailInfo()->setChannelIndex(1);
  }
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::shared_ptr<ZQChannelInfoBean> channel;
  // The marker tells a list left alone (still "stale") from one that was emptied.
  std::vector<std::string> list{"stale"};
};

TEST_F(StreamDefine, EncodeAbilityCountsBlocksOf16) {
  EXPECT_EQ(Define::calculatorEncodeAbilityWithWidth(1280, 720, 25), 90000);
  EXPECT_EQ(Define::calculatorEncodeAbilityWithWidth(1, 1, 1), 1);
  EXPECT_EQ(Define::calculatorEncodeAbilityWithWidth(0, 0, 25), 0);
  // 1080 is no multiple of 16 and goes up to 1088: 120 × 68 blocks at 25 fps make 204000.
  EXPECT_EQ(Define::calculatorEncodeAbilityWithWidth(1920, 1080, 25), 1920 * 1088 * 25 / 256);
}

TEST_F(StreamDefine, Sdk3ReadsTheThirdStreamAndItsResolutions) {
  device->setSdkType("SDK3");
  device->setDVRType(1);
  struct Case {
    const char *what;
    int32_t dvrType;
    bool capOk, cfgOk;
    uint32_t streams, resolutions;
    bool answer, nvr, third;
    std::vector<std::string> list;
  };
  // The rows share one channel, so a flag left by one row must be set afresh by the next: the
  // third-stream flag is expected false after "two streams" and true again after a failed
  // capability read. The last two rows differ only in the DVR type: without resolutions a camera
  // (0) is refused and a recorder (1) accepted, both with an emptied list.
  const Case cases[] = {
      {"three streams", 1, true, true, 3, 3, true, true, true, {"1280*720", "640*360"}},
      {"two streams", 1, true, true, 2, 0, false, true, false, {"stale"}},
      {"capability read fails", 1, false, true, 3, 3, false, false, true, {"stale"}},
      {"stream read fails", 1, true, false, 3, 3, false, false, true, {"stale"}},
      {"camera without resolutions", 0, true, true, 3, 0, false, true, false, {}},
      {"recorder without resolutions", 1, true, true, 3, 0, true, true, true, {}},
  };
  for (const Case &c : cases) {
    Fakes f;
    f.capOk = c.capOk;
    f.cfgOk = c.cfgOk;
    f.cap = sdk3Caps(c.streams, c.resolutions);
    device->setDVRType(c.dvrType);
    Define d(f.services());
    list = {"stale"};
    EXPECT_EQ(d.getAllstreamInfoWithDevice(device, channel, list), c.answer) << c.what;
    EXPECT_EQ(channel->isNvrStreamCapSupport(), c.nvr) << c.what;
    EXPECT_TRUE(channel->isIpcStreamCapSupport()) << c.what;
    EXPECT_EQ(channel->isThirdStreamSupport(), c.third) << c.what;
    EXPECT_EQ(list, c.list) << c.what;
    if (c.answer) {
      EXPECT_EQ(d.userDefinedWidth, 704);
      EXPECT_EQ(d.userDefinedHeight, 576);
      EXPECT_EQ(d.userDefinedBitRate, 1536);
      EXPECT_EQ(d.userDefinedFrameRate, 20);
      // Comes from the mode record's 30 fps, not from the stream's own 20.
      EXPECT_EQ(d.userDefinedMaxFrameRate, 30);
      // Without a resolution there is no entry to take a bit rate limit from, so the recorder row
      // without any skips this check.
      if (!c.list.empty()) {
        EXPECT_EQ(d.userDefinedMaxBitRate, 2048);
      }  // the last one
    }
  }
}

TEST_F(StreamDefine, Sdk3WritesTheValuesIntoTheCachedThirdStream) {
  device->setSdkType("SDK3");
  Fakes f;
  Define d(f.services());
  // The read has to come first: the write puts the four values into the configuration this read
  // has kept for the channel.
  ASSERT_TRUE(d.getAllstreamInfoWithDevice(device, channel, list));
  d.userDefinedWidth = 1280;
  d.userDefinedHeight = 720;
  d.userDefinedBitRate = 2048;
  d.userDefinedFrameRate = 15;
  // A leftover error, so that the 0 after the write shows it was cleared.
  device->setLastErrorCode(9);
  EXPECT_TRUE(d.setAllstreamInfoWithDevice(device, channel));
  EXPECT_EQ(device->lastErrorCode(), 0);
  const auto &e = f.written3.astVideoStreamInfoList[2].stVideoEncodeInfo;
  EXPECT_EQ(e.udwWidth, 1280u);
  EXPECT_EQ(e.udwHeight, 720u);
  EXPECT_EQ(e.udwBitrate, 2048u);
  EXPECT_EQ(e.udwFrameRate, 15u);
  EXPECT_EQ(f.written3.astVideoStreamInfoList[0].stVideoEncodeInfo.udwWidth, 0u);
  // The cache is not updated by the write.
  EXPECT_EQ(d.allStreamInfoSDK3(channel).astVideoStreamInfoList[2].stVideoEncodeInfo.udwWidth,
            704u);
  f.setOk = false;
  EXPECT_FALSE(d.setAllstreamInfoWithDevice(device, channel));
}

TEST_F(StreamDefine, Sdk2ReadsCapacitiesAndTheThirdStream) {
  device->setSdkType("SDK2");
  struct Case {
    const char *what;
    uint32_t total;
    int32_t vinRate, thirdRate;
    int64_t zezeCode;
    bool answer, ipc;
    int64_t frameRate, remain;
    int32_t lastError;
  };
  // The loads are 204000 for main and 23000 for sub (360 goes up to 368). Of 400000 blocks 173000
  // remain; the third stream's own load is not taken off. A total of 227000 leaves 0, and the
  // stream is refused.
  const int64_t main = Define::calculatorEncodeAbilityWithWidth(1920, 1080, 25);
  const int64_t sub = Define::calculatorEncodeAbilityWithWidth(640, 360, 25);
  const Case cases[] = {
      {"room left", 400000, 25, 20, 0, true, true, 20, 400000 - main - sub, 0},
      {"30 fps on a 25 fps input", 400000, 25, 30, 0, true, true, 25, 400000 - main - sub, 0},
      {"main and sub use it all", uint32_t(main + sub), 25, 20, 0, false, true, 20, 0, 0},
      {"no capacity", 0, 25, 20, 0, false, false, 0, 0, 0},
      {"no resolutions", 400000, 25, 20, 60031, false, true, 20, 400000 - main - sub, 5},
  };
  for (const Case &c : cases) {
    Fakes f;
    f.total = c.total;
    f.cfg = sdk2Cfg(c.vinRate, c.thirdRate);
    f.zezeCode = c.zezeCode;
    Define d(f.services());
    // A new channel for each row keeps flags and capacities of the row before out of the checks.
    auto ch = std::make_shared<ZQChannelInfoBean>();
    list = {"stale"};
    EXPECT_EQ(d.getAllstreamInfoWithDevice(device, ch, list), c.answer) << c.what;
    EXPECT_EQ(ch->isIpcStreamCapSupport(), c.ipc) << c.what;
    EXPECT_EQ(ch->totalStreamCap(), c.total) << c.what;
    EXPECT_EQ(device->lastErrorCode(), c.lastError) << c.what;
    // With a total of 0 the read is expected to end early, so the values below are not compared.
    if (!c.ipc) continue;
    EXPECT_EQ(d.userDefinedFrameRate, c.frameRate) << c.what;
    EXPECT_EQ(d.userDefinedMaxFrameRate, c.vinRate) << c.what;
    EXPECT_EQ(ch->remainStreamCap(), c.remain) << c.what;
    EXPECT_EQ(ch->mainStreamCap(), main) << c.what;
    EXPECT_EQ(ch->secondStreamCap(), sub) << c.what;
    if (c.zezeCode == 0) {
      // Three of four entries (ResolutionNum), one without a height.
      EXPECT_EQ(list, (std::vector<std::string>{"1280*720", "640*360"})) << c.what;
      EXPECT_EQ(d.userDefinedMaxBitRate, 2048) << c.what;
    }
  }
}

TEST_F(StreamDefine, ZezeResolutionListTakesOnlyTheWholeShape) {
  struct Case {
    const char *what;
    const char *reply;
    size_t count;
  };
  // Each row starts from "stale", so a count of 0 also shows that an unusable reply empties the
  // list. The row at index 3 is used again below; keep its place.
  const Case cases[] = {
      {"not three", R"({"Data": {"StreamCapabilityNum": 2, "StreamCapabilityList": []}})", 0},
      {"no list", R"({"Data": {"StreamCapabilityNum": 3}})", 0},
      {"no data", R"({"Other": 1})", 0},
      {"number cut by the array",
       R"({"Data": {"StreamCapabilityNum": 3, "StreamCapabilityList": [{"ID": 2, "ResolutionNum": 9,
          "ResolutionCapabilityList": [{"Width": "1280", "Height": "720"}]}]}})",
       1},
      {"array cut by the number",
       R"({"Data": {"StreamCapabilityNum": 3, "StreamCapabilityList": [{"ID": 2, "ResolutionNum": 1,
          "ResolutionCapabilityList": [{"Width": 1, "Height": 2}, {"Width": 3, "Height": 4}]}]}})",
       1},
  };
  for (const Case &c : cases) {
    Fakes f;
    f.zeze = nlohmann::json::parse(c.reply);
    Define d(f.services());
    list = {"stale"};
    d.getResolutionCapabilityList(list, device, 1);
    EXPECT_EQ(list.size(), c.count) << c.what;
  }
  // The count alone would not show how sizes given as texts are read; this checks that they give
  // the same "width*height" form.
  Fakes f;
  f.zeze = nlohmann::json::parse(cases[3].reply);
  Define d(f.services());
  d.getResolutionCapabilityList(list, device, 1);
  EXPECT_EQ(list, (std::vector<std::string>{"1280*720"}));
}

// The device rejects the write yet applies it: what it holds two seconds
// later (on the test's clock) decides.
TEST_F(StreamDefine, Sdk2WriteRejectedYetAppliedIsReadBackAfterTwoSeconds) {
  device->setSdkType("SDK2");
  struct Case {
    const char *what;
    bool applied, readBackOk;
    bool answer;
  };
  // In the last row the device holds the new values but cannot be read, and the answer must still
  // be false.
  for (const Case &c : {Case{"applied", true, true, true}, Case{"not applied", false, true, false},
                        Case{"read-back fails", true, false, false}}) {
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Clock::install(clock);
    Fakes f;
    f.setOk = false;
    f.applyRejected = c.applied;
    f.readBackOk = c.readBackOk;
    auto services = f.services();
    std::atomic<bool> waiting{false};
    // The wait on the test's clock, telling the test once its end is fixed.
    services.waitSeconds = [&](double seconds) {
      // The end must be fixed before `waiting` is set. Otherwise the test could move the clock
      // first, the end would lie 2 seconds after that later time, and the two moves of 1.5 and 0.5
      // would never reach it.
      const double until = clock->uptime() + seconds;
      waiting = true;
      while (clock->uptime() < until) std::this_thread::yield();
    };
    Define d(services);
    ASSERT_TRUE(d.getAllstreamInfoWithDevice(device, channel, list));
    d.userDefinedWidth = 640;
    d.userDefinedHeight = 360;
    d.userDefinedBitRate = 768;
    d.userDefinedFrameRate = 12;
    // -1 means no answer yet, which keeps a write still waiting apart from one that answered
    // false.
    std::atomic<int> answer{-1};
    // The write blocks until the clock moves, and only this test moves it, so it needs a thread of
    // its own.
    std::thread writer([&] { answer = d.setAllstreamInfoWithDevice(device, channel) ? 1 : 0; });
    // The write waits for the clock: nothing is read back before it moves.
    while (!waiting.load()) std::this_thread::yield();
    EXPECT_TRUE(f.wrote.load());
    EXPECT_EQ(f.cfgReads.load(), 1) << c.what;
    clock->advance(1.5);
    EXPECT_EQ(answer.load(), -1) << c.what;
    clock->advance(0.5);
    // Joined before the clock is taken away and before `written2`, which is not atomic, is looked
    // at.
    writer.join();
    platform::Clock::install(nullptr);
    EXPECT_EQ(f.cfgReads.load(), 2) << c.what;
    EXPECT_EQ(answer.load(), c.answer ? 1 : 0) << c.what;
    EXPECT_EQ(f.written2.astStreamInfo[2].iWidth, 640) << c.what;
    EXPECT_EQ(f.written2.astStreamInfo[2].iFrameRate, 12) << c.what;
    EXPECT_EQ(f.written2.astStreamInfo[0].iWidth, 1920) << c.what;
  }
}

}  // namespace

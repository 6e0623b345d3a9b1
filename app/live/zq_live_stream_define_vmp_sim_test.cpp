// The user-defined stream of an "SDK2" recorder on the VMP recorder
// simulator, through the VexTal SDK: capacity, streams and the ZEZE
// resolution list read, the choice written, and a write the recorder
// rejects yet applies found by the read-back two seconds later on the test
// clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/live/zq_live_stream_define.h"
#include "platform/foundation/clock.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using vextal::testing::VmpOpsSim;

// Main 1920 × 1080 and sub 640 × 360 at 25 fps, the user-defined stream at
// 1280 × 720 and 30 fps on a 25 fps input, 400000 blocks a second in all.
constexpr const char *kVmpStreamsConfig = R"({"local_channels": 2, "ip_channels": 2,
  "stream_cap": 400000, "vin": [1920, 1080, 25],
  "third_resolutions": [[1280, 720, 4096], [704, 576, 2048]],
  "streams": [
    {"index": 0, "width": 1920, "height": 1080, "frame_rate": 25, "bit_rate": 4096},
    {"index": 1, "width": 640, "height": 360, "frame_rate": 25, "bit_rate": 512},
    {"index": 3, "width": 1280, "height": 720, "frame_rate": 30, "bit_rate": 1024}]})";

// Polls `done` for at most `seconds` of real time.
bool vmpDefineWaitFor(const std::function<bool()> &done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class StreamDefineVmpSim : public sdk2_test::Sdk2Test {
 protected:
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new VmpOpsSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    sim_->config(kVmpStreamsConfig);
    nvr_ = loggedIn(sim_->web, 1, "nvr");
  }
  void TearDown() override {
    platform::Clock::install(nullptr);
    Sdk2Test::TearDown();
  }
  std::shared_ptr<ZQChannelInfoBean> channel(int32_t index) {
    return sdk2_test::channelOf(*nvr_, index);
  }

  inline static VmpOpsSim *sim_ = nullptr;
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
};

// A local channel (short entries) and an IP channel (long entries) read
// alike; the frame rate above the input's is brought down to it.
TEST_F(StreamDefineVmpSim, CapacityStreamsAndResolutionsAreRead) {
  for (int32_t index : {1, 3}) {
    SCOPED_TRACE(index);
    auto c = channel(index);
    ZQLiveStreamDefine define;
    std::vector<std::string> list{"stale"};
    ASSERT_TRUE(define.getAllstreamInfoWithDevice(nvr_, c, list)) << nvr_->lastErrorCode();
    EXPECT_EQ(list, (std::vector<std::string>{"1280*720", "704*576"}));
    EXPECT_EQ(define.userDefinedWidth, 1280);
    EXPECT_EQ(define.userDefinedHeight, 720);
    EXPECT_EQ(define.userDefinedBitRate, 1024);
    EXPECT_EQ(define.userDefinedFrameRate, 25);
    EXPECT_EQ(define.userDefinedMaxFrameRate, 25);
    EXPECT_EQ(define.userDefinedMaxBitRate, 2048);
    EXPECT_TRUE(c->isNvrStreamCapSupport());
    EXPECT_TRUE(c->isIpcStreamCapSupport());
    EXPECT_TRUE(c->isThirdStreamSupport());
    EXPECT_EQ(c->totalStreamCap(), 400000);
    EXPECT_EQ(c->mainStreamCap(), 1920 * 1088 * 25 / 256);
    EXPECT_EQ(c->secondStreamCap(), 640 * 368 * 25 / 256);
    EXPECT_EQ(c->remainStreamCap(), 400000 - 204000 - 23000);
    EXPECT_EQ(nvr_->lastErrorCode(), 0);
    const std::string path =
        "/ZEZE/V1.0/Channels/" + std::to_string(index) + "/Media/Video/Capabilities";
    EXPECT_EQ(sim_->webRequests(path).size(), 1u);
  }
  auto caps = sim_->requests(506);
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_EQ(caps[1].ie(6).substr(14, 2), "03");
}

// Main and sub streams that use the whole capacity leave nothing for a
// user-defined one.
TEST_F(StreamDefineVmpSim, NoCapacityLeftAnswersNo) {
  sim_->config(R"({"stream_cap": 227000})");
  auto c = channel(1);
  ZQLiveStreamDefine define;
  std::vector<std::string> list;
  EXPECT_FALSE(define.getAllstreamInfoWithDevice(nvr_, c, list));
  EXPECT_EQ(c->remainStreamCap(), 0);
  EXPECT_TRUE(c->isThirdStreamSupport());
  EXPECT_TRUE(c->isIpcStreamCapSupport());
}

// A write the recorder takes answers at once; one it rejects is decided by
// what it holds two seconds later on the test's clock: applied, YES; not
// applied, NO.
TEST_F(StreamDefineVmpSim, RejectedWriteIsDecidedByTheReadBackTwoSecondsLater) {
  struct Case {
    const char *what;
    int result;
    bool applies;
    bool answer;
  } cases[] = {
      {"taken", 0, true, true},
      {"rejected yet applied", 50002, true, true},
      {"rejected, not applied", 50002, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sim_->reset();
    sim_->config(kVmpStreamsConfig);
    sim_->config(std::string(R"({"stream_set_result": )") + std::to_string(c.result) +
                 R"(, "stream_set_applies": )" + (c.applies ? "true" : "false") + "}");
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Clock::install(clock);
    auto services = ZQLiveStreamDefine::Services::facades();
    auto appWait = services.waitSeconds;
    std::atomic<bool> waiting{false};
    std::atomic<double> asked{0};
    services.waitSeconds = [&](double seconds) {
      asked = seconds;
      waiting = true;
      appWait(seconds);
    };
    auto ch = channel(3);
    ZQLiveStreamDefine define(services);
    std::vector<std::string> list;
    ASSERT_TRUE(define.getAllstreamInfoWithDevice(nvr_, ch, list));
    define.userDefinedWidth = 704;
    define.userDefinedHeight = 576;
    define.userDefinedBitRate = 768;
    define.userDefinedFrameRate = 12;
    std::atomic<int> answer{-1};
    std::thread writer([&] { answer = define.setAllstreamInfoWithDevice(nvr_, ch) ? 1 : 0; });
    if (c.result == 0) {
      writer.join();
      EXPECT_FALSE(waiting.load());
      EXPECT_EQ(sim_->requests(706).size(), 1u) << "nothing read back";
    } else {
      ASSERT_TRUE(vmpDefineWaitFor([&] { return waiting.load(); }, 30));
      EXPECT_EQ(asked.load(), 2.0);
      clock->advance(1.5);
      EXPECT_EQ(answer.load(), -1);
      EXPECT_EQ(sim_->requests(706).size(), 1u) << "read back before two seconds";
      // The wait may have read the clock after the first move: a few more
      // steps end it whichever way.
      for (int step = 0; step < 6 && answer.load() < 0; ++step) {
        clock->advance(0.5);
        vmpDefineWaitFor([&] { return answer.load() >= 0; }, 5);
      }
      writer.join();
      EXPECT_EQ(sim_->requests(706).size(), 2u);
    }
    EXPECT_EQ(answer.load(), c.answer ? 1 : 0);
    platform::Clock::install(nullptr);

    auto writes = sim_->requests(707);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].count(669), 3);
    ZQLiveStreamDefine again;
    auto readBack = channel(3);
    ASSERT_TRUE(again.getAllstreamInfoWithDevice(nvr_, readBack, list));
    EXPECT_EQ(again.userDefinedWidth, c.applies ? 704 : 1280);
    EXPECT_EQ(again.userDefinedHeight, c.applies ? 576 : 720);
    EXPECT_EQ(again.userDefinedBitRate, c.applies ? 768 : 1024);
    EXPECT_EQ(again.userDefinedFrameRate, c.applies ? 12 : 25);
    tagVEXTALVideoCfg held = again.allStreamInfo(readBack);
    EXPECT_EQ(held.astStreamInfo[0].iWidth, 1920) << "the main stream is written as it was";
  }
}

}  // namespace
